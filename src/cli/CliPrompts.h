#pragma once
// Prompts for the command line: messages go to stderr, questions are answered from the flags.
#include <functional>
#include <string>

#include "app/Prompts.h"
#include "datalog/DatasetSelectionModel.h"

namespace zep::cli {

class CliPrompts : public Prompts, public DatasetSelectionPrompt {
 public:
  struct Answers {
    bool yes = false;        // Yes/OK/Retry for questions; otherwise No/Cancel
    bool overwrite = false;  // replace existing files
  };

  CliPrompts() = default;
  explicit CliPrompts(Answers answers) : answers_(answers) {}

  // Writes the text (and nothing else) as one message to stderr; questions get the answer of the flags.
  int ShowMessage(const std::string& text, unsigned typeWord) override;
  // Yes with --overwrite; otherwise asked on a terminal ("all" answers Yes from then on), refused
  // (Cancel, with a hint at --overwrite) in a script.
  int AskReplaceFile(const std::string& path) override;
  // Lists the datasets on stdout and selects those of the dataset choice (ParseDatasetChoice).
  bool SelectDatasets(DatasetSelectionModel& model) override;

  void setAnswers(Answers answers) { answers_ = answers; }
  void setDatasetChoice(std::string choice) { datasetChoice_ = std::move(choice); }
  // The dataset choice did not fit the device's datasets: a usage error.
  bool selectionRefused() const { return selectionRefused_; }
  // Messages with the error or warning icon so far: a command that saw one fails.
  int errorCount() const { return errors_; }
  int messageCount() const { return messages_; }
  // Called before anything is written, e.g. to end a progress line.
  void setBeforeMessage(std::function<void()> hook) { beforeMessage_ = std::move(hook); }

 private:
  void BeforeOutput() const;

  Answers answers_;
  std::string datasetChoice_ = "all";
  bool replaceAll_ = false;
  bool selectionRefused_ = false;
  int errors_ = 0;
  int messages_ = 0;
  std::function<void()> beforeMessage_;
};

}  // namespace zep::cli

#pragma once
// The two documents of Device Configuration: the configuration (.zep) and the library (.zel).
// They always exist together; the configuration editor fills them with items.
#include "app/Document.h"

namespace zep::gui {

class ConfigDocument : public CZEPTSDoc {
  Q_OBJECT
 public:
  bool IsLibrary() const { return library_; }

 protected:
  explicit ConfigDocument(bool library) : library_(library) {}

 private:
  bool library_;
};

class ConfigurationDocument : public ConfigDocument {
  Q_OBJECT
 public:
  ConfigurationDocument() : ConfigDocument(false) {}
};

class LibraryDocument : public ConfigDocument {
  Q_OBJECT
 public:
  LibraryDocument() : ConfigDocument(true) {}
};

}  // namespace zep::gui

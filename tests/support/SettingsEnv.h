#pragma once
// A private settings folder per test: the user file and the machine file live in a fresh temporary
// directory that is removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Settings.h"

namespace zep::test {

class SettingsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zep-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    setenv("ZEPTOOLS_CONFIG_HOME", (dir_ / "user").c_str(), 1);
    setenv("ZEPTOOLS_MACHINE_CONFIG", (dir_ / "machine.conf").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZEPTOOLS_CONFIG_HOME");
    unsetenv("ZEPTOOLS_MACHINE_CONFIG");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

}  // namespace zep::test

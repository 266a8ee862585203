/*
 * Gives each test a fresh IsolatedSettings in SetUp and ends it in TearDown, so the environment
 * variables are restored before the next test; the file helpers read and write whole files in
 * binary mode.
 */
#pragma once
// A test fixture with settings of its own (support/IsolatedSettings.h), and small file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/IsolatedSettings.h"

namespace zep::test {

class SettingsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.emplace();
    dir_ = settings_->Dir();
  }
  void TearDown() override { settings_.reset(); }
  static void WriteFile(const std::string& path, const std::string& content) {
    // Missing parent folders are made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::optional<IsolatedSettings> settings_;
  std::filesystem::path dir_;
};

}  // namespace zep::test

// Reply bodies for the model tests: files under tests/model/fixtures/ and inline text.
#pragma once

#include <jansson.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/owned.h"

namespace glinto::test {

using Json = glinto::OwnedJson;

inline Json json_text(const char *text) {
  json_error_t error;
  Json value(json_loads(text, 0, &error));
  EXPECT_TRUE(value) << error.text << " in: " << text;
  return value;
}

inline Json json_fixture(const char *name) {
  std::string path = std::string(GLINTO_SOURCE_DIR) + "/tests/model/fixtures/" + name;
  json_error_t error;
  Json value(json_load_file(path.c_str(), 0, &error));
  EXPECT_TRUE(value) << path << ":" << error.line << ": " << error.text;
  return value;
}

}  // namespace glinto::test

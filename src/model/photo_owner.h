// The person that a photo row or a comment names as its owner or author, read from
// members of the row rather than from a person object of its own.
#pragma once

#include <glinto/model/person.h>
#include <jansson.h>

#include <cstdint>

namespace glinto::model {

struct OwnerJson {
  const char *nsid = nullptr;
  const char *userName = nullptr;
  const char *realName = nullptr;
  const char *location = nullptr;
  int32_t iconServer = -1;
  int32_t iconFarm = -1;
  const json_t *iconUrls = nullptr;  // an object with "small" ... "default", or anything else
};

// A fresh person holding what the row gave; null without an nsid (or without memory).
glintoPerson *make_owner(const OwnerJson &owner) noexcept;

}  // namespace glinto::model

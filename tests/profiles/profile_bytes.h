// Building and showing profile bytes in the profile tests.
#pragma once
#include <initializer_list>
#include <string>

#include "profiles/profile_store.h"

namespace profile_bytes {

// flags digit (or any first byte), the slot strings each with its NUL, padded with empty
// slots to 31, then, when given, one NUL and the record.
std::string make(char first, std::initializer_list<std::string> slots, const std::string& record = "");

// The buffer's meaningful bytes.
std::string of(WhichBuffer which);

// Puts bytes into a buffer as if loaded from a file.
void put(WhichBuffer which, const std::string& bytes);

// Bytes with control and high bytes written as \xNN, for assertion messages.
std::string shown(const std::string& bytes);

}  // namespace profile_bytes

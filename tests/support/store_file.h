#pragma once
// Reading a preferences store file the way a person would, straight with SQLite, after a run of the
// game has closed it.
#include <string>

namespace testing_support {

// The stored text of a key in the store file of the data folder `dir`; "" when absent.
std::string ReadStoreFile(const std::string& dir, const std::string& key);

}  // namespace testing_support

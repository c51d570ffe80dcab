#pragma once
// Sets the user's locale for the life of one test, as the environment names
// it to the program (LC_ALL), and puts the old setting back afterwards.

#include <cstdlib>
#include <string>

class UserLocale {
 public:
  explicit UserLocale(const char* name) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", name, 1);
  }
  ~UserLocale() {
    if (old_.empty())
      unsetenv("LC_ALL");
    else
      setenv("LC_ALL", old_.c_str(), 1);
  }
  UserLocale(const UserLocale&) = delete;
  UserLocale& operator=(const UserLocale&) = delete;

 private:
  std::string old_;
};

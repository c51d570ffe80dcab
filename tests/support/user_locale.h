#pragma once
// Sets the user's locale for the life of one test, as the environment names
// it to the program (LC_ALL), and puts the old setting back afterwards.

#include <locale.h>

#include <cstdlib>
#include <string>

// Whether the system has the named locale (scripts/setup.sh test generates
// de_DE.UTF-8). A test that needs one fails without it rather than pass on
// the C locale's point.
inline bool LocaleIsInstalled(const char* name) {
  const locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return false;
  freelocale(loc);
  return true;
}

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

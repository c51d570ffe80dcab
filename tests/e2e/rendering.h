#pragma once
// The window rendered in-process by orvandel_snapshot, to compare the
// screen with: after a list of actions, a label with each of a list of
// captions, and where a target lies. The Linux build renders text with
// FreeType; the Windows build, run under Wine, with GDI.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/image.h"

namespace e2e {

class Renderer {
 public:
  // The command line that runs orvandel_snapshot, before its arguments.
  explicit Renderer(std::vector<std::string> command, double timeout = 60)
      : command_(std::move(command)), timeout_(timeout) {}

  // The window after the actions (orvandel_snapshot's usage lists them).
  Image Snapshot(const std::vector<std::string>& actions = {}) const;
  // The label `name` rendered with each of the captions.
  std::vector<Image> LabelTable(const std::string& name, const std::vector<std::string>& texts) const;
  // A target ("GObutton", "ratiogroup/0") in client coordinates.
  Point Where(const std::string& target) const;

 private:
  std::vector<std::string> Command(std::initializer_list<std::string> args) const;

  std::vector<std::string> command_;
  double timeout_;
};

// The Linux build's renderings, beside the program under test.
const Renderer& LinuxRenderer();
inline Image Snapshot(const std::vector<std::string>& actions = {}) { return LinuxRenderer().Snapshot(actions); }
inline std::vector<Image> LabelTable(const std::string& name, const std::vector<std::string>& texts) {
  return LinuxRenderer().LabelTable(name, texts);
}
inline Point Where(const std::string& target) { return LinuxRenderer().Where(target); }

// The index of the caption whose rendering `shown` is, or -1.
int WhichCaption(const Image& shown, const std::vector<Image>& table);

}  // namespace e2e

/*
 * Produces reference pictures and positions by running the renderer's command once per call, then
 * reading the PPM file it wrote or the coordinates it printed. Each run is bounded by timeout_,
 * and a failed one is recorded as a test failure without stopping the test, so callers still get a
 * value back. WhichCaption looks up a picture in a table such as LabelTable returns.
 */
#include "tests/e2e/rendering.h"

#include <cstdio>

#include "tests/e2e/process.h"

namespace e2e {

namespace {

// A fresh file name in the scratch folder.
std::string ScratchFile(const std::string& stem) {
  // One counter serves all stems, so a failed run cannot pick up an earlier run's picture.
  static int count = 0;
  return (ScratchDir() / (stem + std::to_string(count++) + ".ppm")).string();
}

}  // namespace

std::vector<std::string> Renderer::Command(std::initializer_list<std::string> args) const {
  std::vector<std::string> argv = command_;
  argv.insert(argv.end(), args);
  return argv;
}

Image Renderer::Snapshot(const std::vector<std::string>& actions) const {
  const std::string out = ScratchFile("snapshot");
  std::vector<std::string> argv = Command({out});
  argv.insert(argv.end(), actions.begin(), actions.end());
  const CommandResult r = RunCommand(argv, timeout_);
  EXPECT_EQ(r.status, 0) << command_.back() << " failed";
  return ReadPpm(out);
}

std::vector<Image> Renderer::LabelTable(const std::string& name, const std::vector<std::string>& texts) const {
  const std::string out = ScratchFile("labels-" + name + "-");
  std::vector<std::string> argv = Command({"--label-table", name, out});
  argv.insert(argv.end(), texts.begin(), texts.end());
  const CommandResult r = RunCommand(argv, timeout_);
  EXPECT_EQ(r.status, 0) << command_.back() << " --label-table failed";
  const Image all = ReadPpm(out);
  std::vector<Image> table;
  // The captions come stacked in strips of equal height: 3 captions in 60 rows give strips at 0,
  // 20 and 40, while 61 rows give an empty table. Testing for no texts first avoids dividing by
  // zero.
  if (texts.empty() || all.height % static_cast<int>(texts.size()) != 0) return table;
  const int h = all.height / static_cast<int>(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) table.push_back(all.Crop({0, static_cast<int>(i) * h, all.width, h}));
  return table;
}

Point Renderer::Where(const std::string& target) const {
  const CommandResult r = RunCommand(Command({"--where", target}), timeout_);
  Point p{-1, -1};
  // A failed run's output is not parsed, which leaves the point at (-1, -1).
  if (r.status != 0 || std::sscanf(r.out.c_str(), "%d %d", &p.x, &p.y) != 2) ADD_FAILURE() << "no target " << target;
  return p;
}

const Renderer& LinuxRenderer() {
  static const Renderer renderer({SNAPSHOT_EXE});
  return renderer;
}

// The first match wins, so captions that render alike give the lowest index.
int WhichCaption(const Image& shown, const std::vector<Image>& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == shown) return static_cast<int>(i);
  return -1;
}

}  // namespace e2e

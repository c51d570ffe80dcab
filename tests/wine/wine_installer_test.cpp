// The 64-bit installer under Wine, in this run's prefix, as a user meets it:
// msiexec installs the program under Program Files with a Start-menu
// shortcut and an uninstall entry, the shortcut's program shows the window,
// and uninstalling leaves the prefix's files and uninstall entries as they
// were. A newer version replaces an older one; an older one is refused.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kUninstallKey[] = R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\)";
constexpr char kInstallFolder[] = R"(C:\Program Files\Orvandel)";
constexpr char kInstalledExe[] = R"(C:\Program Files\Orvandel\orvandel.exe)";

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether two files hold the same bytes, naming them when they do not.
testing::AssertionResult SameFile(const fs::path& a, const fs::path& b) {
  if (!fs::is_regular_file(a)) return testing::AssertionFailure() << a << " is missing";
  if (Bytes(a) == Bytes(b)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << a << " (" << fs::file_size(a) << " bytes) is not " << b << " ("
                                     << fs::file_size(b) << " bytes)";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "Name=value" lines, as the Windows helper programs print them.
std::map<std::string, std::string> NameValueLines(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// The ProductCode of an installer, from its Property table.
std::string ProductCode(const std::string& msi) {
  const CommandResult table = RunCommand({MSIINFO, "export", msi, "Property"});
  std::istringstream in(table.out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("ProductCode\t", 0) == 0) {
      std::string code = line.substr(12);
      if (!code.empty() && code.back() == '\r') code.pop_back();
      return code;
    }
  }
  return {};
}

// Everything but folders in the prefix's drive C:, by path below it.
std::set<std::string> FilesOnDriveC(const fs::path& driveC) {
  std::set<std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(driveC, fs::directory_options::skip_permission_denied, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_directory()) files.insert(fs::relative(it->path(), driveC).generic_string());
  }
  return files;
}

std::string Listing(const std::set<std::string>& files) {
  std::string out;
  for (const std::string& f : files) out += "\n  " + f;
  return out;
}

// What one set holds that the other does not.
std::set<std::string> Minus(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// Each case works in this run's prefix, without a display but for the
// program's own run, and leaves nothing of Orvandel installed however it
// ends.
class Installer : public testing::Test {
 protected:
  void SetUp() override {
    const std::string prefix = FirstLine(WINE_PREFIX_FILE);
    ASSERT_FALSE(prefix.empty()) << "no Wine prefix in " << WINE_PREFIX_FILE;
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    // Wine's menu builder would copy the Start-menu entry into this
    // machine's own desktop menus.
    setenv("WINEDLLOVERRIDES", "winemenubuilder.exe=d", 1);
    driveC_ = fs::path(prefix) / "drive_c";
    before_ = FilesOnDriveC(driveC_);
    ASSERT_FALSE(before_.empty()) << "nothing in " << driveC_;
    ASSERT_FALSE(fs::exists(UnixPath(kInstallFolder))) << "Orvandel is installed before the test";
  }
  void TearDown() override {
    for (const std::string& code : installed_) Msiexec({"/x", code});
    RunCommand({WINESERVER, "-k"}, 30);
  }

  // A Windows program in the prefix without a display; its exit status and
  // standard output.
  static CommandResult Windows(std::vector<std::string> args, double timeout = 300) {
    args.insert(args.begin(), {"env", "-u", "DISPLAY", WINE64});
    return RunCommand(args, timeout);
  }
  // msiexec, quiet; its exit status.
  static int Msiexec(const std::vector<std::string>& args) {
    std::vector<std::string> command{"msiexec"};
    command.insert(command.end(), args.begin(), args.end());
    command.push_back("/qn");
    return Windows(command).status;
  }
  // Installs an installer and notes its product for TearDown.
  int Install(const std::string& msi, const std::string& productCode) {
    const int status = Msiexec({"/i", msi});
    if (status == 0) installed_.insert(productCode);
    return status;
  }
  int Uninstall(const std::string& productCode) {
    const int status = Msiexec({"/x", productCode});
    if (status == 0) installed_.erase(productCode);
    return status;
  }

  // A product's uninstall entry, value by value; empty when there is none
  // (reg's status 1).
  static std::map<std::string, std::string> UninstallEntry(const std::string& productCode) {
    const CommandResult query = Windows({"reg", "query", kUninstallKey + productCode}, 60);
    std::map<std::string, std::string> values;
    if (query.status == 1) return values;
    EXPECT_EQ(query.status, 0) << "reg query failed";
    // "    Name    REG_SZ    value"
    std::istringstream in(query.out);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto type = line.find("    REG_");
      if (line.rfind("    ", 0) != 0 || type == std::string::npos) continue;
      const auto value = line.find("    ", type + 4);
      values[line.substr(4, type - 4)] = value == std::string::npos ? "" : line.substr(value + 4);
    }
    return values;
  }

  // Where a path on drive C: lies in the prefix.
  fs::path UnixPath(const std::string& windowsPath) const {
    if (Lower(windowsPath.substr(0, 3)) != "c:\\") return {};
    std::string rest = windowsPath.substr(3);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return driveC_ / rest;
  }
  static std::string WindowsPath(const std::string& pathOnDriveC) {
    std::string path = "C:\\" + pathOnDriveC;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  // The Start-menu shortcuts among files that were not there before.
  std::vector<std::string> NewShortcuts(const std::set<std::string>& now) const {
    std::vector<std::string> shortcuts;
    for (const std::string& f : Minus(now, before_))
      if (Lower(f).find("start menu/programs/") != std::string::npos && Lower(f).ends_with(".lnk"))
        shortcuts.push_back(f);
    return shortcuts;
  }

  // After an uninstall: every file the install added is gone, and the
  // program's folder with them.
  void ExpectNothingLeft() {
    const std::set<std::string> after = FilesOnDriveC(driveC_);
    EXPECT_TRUE(Minus(after, before_).empty()) << "left behind:" << Listing(Minus(after, before_));
    EXPECT_TRUE(Minus(before_, after).empty()) << "removed:" << Listing(Minus(before_, after));
    EXPECT_FALSE(fs::exists(UnixPath(kInstallFolder))) << kInstallFolder << " is still there";
  }

  fs::path driveC_;
  std::set<std::string> before_;
  std::set<std::string> installed_;
};

TEST_F(Installer, InstallsRunsAndUninstallsWithoutATrace) {
  const std::string productCode = ProductCode(INSTALLER);
  ASSERT_FALSE(productCode.empty()) << "no ProductCode in " << INSTALLER;
  ASSERT_TRUE(UninstallEntry(productCode).empty());

  const auto t0 = Clock::now();
  ASSERT_EQ(Install(INSTALLER, productCode), 0) << "msiexec /i failed";
  const double installTime = SecondsSince(t0);

  // The program, its licence and README under Program Files.
  EXPECT_TRUE(SameFile(UnixPath(kInstalledExe), WINDOWS_EXE));
  for (const char* document : {"LICENSE.txt", "README.txt"})
    EXPECT_TRUE(fs::is_regular_file(UnixPath(std::string(kInstallFolder) + "\\" + document))) << document;

  // One Start-menu shortcut, to the installed program, with its icon.
  const std::vector<std::string> shortcuts = NewShortcuts(FilesOnDriveC(driveC_));
  ASSERT_EQ(shortcuts.size(), 1u) << "Start-menu shortcuts:" << Listing({shortcuts.begin(), shortcuts.end()});
  EXPECT_TRUE(shortcuts[0].ends_with("/Orvandel.lnk")) << shortcuts[0];
  const CommandResult read = Windows({WINDOWS_READ_SHORTCUT, WindowsPath(shortcuts[0])}, 60);
  ASSERT_EQ(read.status, 0) << "read_shortcut could not read " << shortcuts[0];
  std::map<std::string, std::string> link = NameValueLines(read.out);
  EXPECT_EQ(Lower(link["Target"]), Lower(kInstalledExe));
  std::string workingDirectory = link["WorkingDirectory"];
  if (workingDirectory.ends_with('\\')) workingDirectory.pop_back();
  EXPECT_EQ(Lower(workingDirectory), Lower(kInstallFolder));
  const std::string icon = link["Icon"].substr(0, link["Icon"].rfind(','));
  EXPECT_TRUE(SameFile(UnixPath(icon), PROGRAM_ICON)) << "the shortcut's icon " << link["Icon"];

  // The uninstall entry, as Settings > Apps lists it.
  std::map<std::string, std::string> entry = UninstallEntry(productCode);
  EXPECT_EQ(entry["DisplayName"], "Orvandel");
  EXPECT_EQ(entry["Publisher"], PUBLISHER);
  EXPECT_EQ(entry["DisplayVersion"], PROGRAM_VERSION);
  EXPECT_EQ(Lower(entry["DisplayIcon"]), Lower(kInstalledExe));
  EXPECT_NE(Lower(entry["UninstallString"]).find("/x" + Lower(productCode)), std::string::npos)
      << entry["UninstallString"];

  // The shortcut's program shows the window, and closes with status 0.
  RunCommand({WINESERVER, "-k"}, 30);
  {
    Session session;
    session.Start({WINE64, link["Target"]}, 180);
    ASSERT_FALSE(HasFatalFailure());
    session.MoveAway();
    const Image linux = Snapshot();
    EXPECT_TRUE(session.WaitForArea(kPaintBox, linux, "drawing area", 30));
    EXPECT_TRUE(SameImage(session.Client().Crop(kModeBox), linux.Crop(kModeBox), "mode box"));
    const CommandResult posted = RunCommand({WINE64, WINDOWS_POST_CLOSE, "Orvandel"}, 60);
    EXPECT_EQ(posted.status, 0) << "post_close found no window called Orvandel";
    EXPECT_EQ(session.WaitExit(30), 0) << "exit status, or -1 if the program had not ended";
  }
  RunCommand({WINESERVER, "-k"}, 30);

  const auto t1 = Clock::now();
  ASSERT_EQ(Uninstall(productCode), 0) << "msiexec /x failed";
  const double uninstallTime = SecondsSince(t1);
  EXPECT_TRUE(UninstallEntry(productCode).empty()) << "the uninstall entry is still there";
  ExpectNothingLeft();
  std::printf("msiexec /i %.1f s, msiexec /x %.1f s\n", installTime, uninstallTime);
}

// The older version is the 32-bit program packaged as 0.1.0 with the same
// description, so that the installed file shows which version put it there.
TEST_F(Installer, NewerVersionReplacesOlderAndOlderIsRefused) {
  const fs::path scratch = ScratchDir() / "older-installer";
  fs::create_directories(scratch);
  fs::copy(INSTALLER_FILES, scratch, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(WINDOWS_EXE_32, scratch / "orvandel.exe", fs::copy_options::overwrite_existing);
  const std::string older = (scratch / "orvandel-0.1.0-win64.msi").string();
  const CommandResult built = RunCommand({"env", "-C", scratch.string(), WIXL, "--arch", "x64", "-D",
                                          "Version=0.1.0", "-D", std::string("Publisher=") + PUBLISHER, "-o",
                                          older, INSTALLER_DESCRIPTION},
                                         120);
  ASSERT_EQ(built.status, 0) << "wixl could not build the older installer";
  const std::string olderCode = ProductCode(older), newerCode = ProductCode(INSTALLER);
  ASSERT_FALSE(olderCode.empty());
  ASSERT_NE(olderCode, newerCode);

  ASSERT_EQ(Install(older, olderCode), 0) << "msiexec /i of 0.1.0 failed";
  EXPECT_EQ(UninstallEntry(olderCode)["DisplayVersion"], "0.1.0");
  EXPECT_TRUE(SameFile(UnixPath(kInstalledExe), WINDOWS_EXE_32));

  ASSERT_EQ(Install(INSTALLER, newerCode), 0) << "msiexec /i of " << PROGRAM_VERSION << " over 0.1.0 failed";
  installed_.erase(olderCode);
  EXPECT_TRUE(UninstallEntry(olderCode).empty()) << "0.1.0 is still installed beside the new version";
  EXPECT_EQ(UninstallEntry(newerCode)["DisplayVersion"], PROGRAM_VERSION);
  EXPECT_TRUE(SameFile(UnixPath(kInstalledExe), WINDOWS_EXE)) << "the program is not the newer one";
  EXPECT_EQ(NewShortcuts(FilesOnDriveC(driveC_)).size(), 1u);

  EXPECT_NE(Install(older, olderCode), 0) << "0.1.0 installed over the newer version";
  EXPECT_TRUE(UninstallEntry(olderCode).empty());
  EXPECT_TRUE(SameFile(UnixPath(kInstalledExe), WINDOWS_EXE)) << "the downgrade replaced the program";

  ASSERT_EQ(Uninstall(newerCode), 0) << "msiexec /x failed";
  EXPECT_TRUE(UninstallEntry(newerCode).empty());
  ExpectNothingLeft();
}

}  // namespace
}  // namespace e2e

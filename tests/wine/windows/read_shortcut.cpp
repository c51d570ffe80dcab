// read_shortcut FILE.lnk: prints what a shell link holds, as the shell reads
// it (IShellLink): "Target=", "WorkingDirectory=" and "Icon=" (path,index)
// lines, in UTF-8. Exits 1 when the link cannot be read, 2 on a bad command
// line.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>

namespace {

void Print(const char* name, const wchar_t* text) {
  char utf8[3 * MAX_PATH + 1];
  // The length -1 converts the closing null too, so printf can use the result as it is. A failed
  // conversion prints the name with an empty value.
  if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr)) utf8[0] = '\0';
  std::printf("%s=%s\n", name, utf8);
}

// Returns the exit code, so a caller can report and leave in one statement.
int Fail(const char* what, HRESULT result) {
  std::fprintf(stderr, "read_shortcut: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(result));
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_shortcut FILE.lnk\n");
    return 2;
  }
  // COM must be started on this thread before any object can be created.
  HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(result)) return Fail("CoInitializeEx", result);
  IShellLinkW* link = nullptr;
  result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                            reinterpret_cast<void**>(&link));
  if (FAILED(result)) return Fail("CoCreateInstance(ShellLink)", result);
  IPersistFile* file = nullptr;
  // A second interface on the same object: what Load reads through it, the getters of link then
  // return.
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(result)) return Fail("QueryInterface(IPersistFile)", result);
  result = file->Load(argv[1], STGM_READ);
  if (FAILED(result)) return Fail("loading the link", result);

  wchar_t text[MAX_PATH];
  int index = 0;
  // The raw path keeps environment variables such as %windir% as they are stored.
  if (FAILED(result = link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) return Fail("GetPath", result);
  Print("Target", text);
  if (FAILED(result = link->GetWorkingDirectory(text, MAX_PATH))) return Fail("GetWorkingDirectory", result);
  Print("WorkingDirectory", text);
  if (FAILED(result = link->GetIconLocation(text, MAX_PATH, &index))) return Fail("GetIconLocation", result);
  wchar_t icon[MAX_PATH + 16];
  // Gives "C:\a.exe,0" for index 0; the 16 extra characters hold the comma, the longest int and
  // the null.
  std::swprintf(icon, MAX_PATH + 16, L"%ls,%d", text, index);
  Print("Icon", icon);
  // Both interfaces are released before COM is shut down.
  file->Release();
  link->Release();
  CoUninitialize();
  return 0;
}

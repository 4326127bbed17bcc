#ifdef _WIN32
#include "windows/WinProcess.hpp"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "TestSupport.hpp"

namespace zorv::test {

namespace {

HANDLE inheritable(const std::string& path, bool forWriting) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                     forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The command line and folder are UTF-8, as the converter takes them with its manifest.
std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
  return text;
}

std::string readChildText(HANDLE process, DWORD64 address) {
  std::string text;
  for (char c; ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address + text.size()), &c,
                                 1, nullptr) &&
               c != '\0';) {
    text += c;
  }
  return text;
}

// Where the stand-in keeps the box's arguments and what it needs, in the child's memory.
struct BoxCall {
  DWORD64 owner, text, title, type;  // written by the stand-in
  DWORD64 called, answered;          // event handles, as the child knows them
  DWORD64 signalAndWait;             // SignalObjectAndWait
};

// x64 code of the stand-in for MessageBoxA: stores the four arguments in the BoxCall block
// (its address goes into the first instruction), signals the test, waits for the answer and
// returns IDOK.
constexpr unsigned char kStandIn[] = {
    0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0,  // mov rax, <BoxCall>
    0x48, 0x89, 0x08,                    // mov [rax], rcx
    0x48, 0x89, 0x50, 0x08,              // mov [rax+8], rdx
    0x4C, 0x89, 0x40, 0x10,              // mov [rax+16], r8
    0x4C, 0x89, 0x48, 0x18,              // mov [rax+24], r9
    0x48, 0x83, 0xEC, 0x28,              // sub rsp, 40
    0x48, 0x8B, 0x48, 0x20,              // mov rcx, [rax+32]
    0x48, 0x8B, 0x50, 0x28,              // mov rdx, [rax+40]
    0x41, 0xB8, 0xFF, 0xFF, 0xFF, 0xFF,  // mov r8d, INFINITE
    0x45, 0x31, 0xC9,                    // xor r9d, r9d
    0xFF, 0x50, 0x30,                    // call [rax+48]
    0x48, 0x83, 0xC4, 0x28,              // add rsp, 40
    0xB8, 0x01, 0x00, 0x00, 0x00,        // mov eax, IDOK
    0xC3,                                // ret
};

// The tests answer the program's message boxes. The program starts under the tests as its
// debugger only until USER32 is mapped: then the entry of MessageBoxA is made a jump to the
// stand-in, the debugger leaves, and each box becomes a call to the stand-in. (Staying the
// debugger is no option: Wine mishandles C++ exceptions of a debugged program.)
class BoxWatcher {
 public:
  explicit BoxWatcher(const PROCESS_INFORMATION& pi) : pi_(pi) {
    HMODULE user32 = LoadLibraryA("user32.dll");
    user32Base_ = reinterpret_cast<DWORD64>(user32);
    entry_ = reinterpret_cast<DWORD64>(GetProcAddress(user32, "MessageBoxA"));
    signalAndWait_ = reinterpret_cast<DWORD64>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SignalObjectAndWait"));
    called_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    answered_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  ~BoxWatcher() {
    CloseHandle(called_);
    CloseHandle(answered_);
  }

  // Returns the exit status; boxes() holds the lines of the boxes shown. A program that has not
  // ended after kDeadline is ended, so that a test fails rather than hangs.
  DWORD run() {
    const ULONGLONG deadline = GetTickCount64() + kDeadline;
    for (bool debugging = true; debugging;) {
      DEBUG_EVENT event{};
      if (!WaitForDebugEvent(&event, left(deadline))) return endNow();
      DWORD answer = DBG_CONTINUE;
      switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
          if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
          break;
        case LOAD_DLL_DEBUG_EVENT:
          if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
          // System libraries are mapped at the same address in every process; install()
          // checks the code it replaces.
          if (reinterpret_cast<DWORD64>(event.u.LoadDll.lpBaseOfDll) == user32Base_) {
            if (!install()) boxes_ += "MessageBoxA could not be watched\n";
            debugging = false;
          }
          break;
        case EXCEPTION_DEBUG_EVENT:
          // The loader's breakpoint comes after every library of the program is mapped: this
          // program does not use USER32.
          if (event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
            debugging = false;
          } else {
            answer = DBG_EXCEPTION_NOT_HANDLED;
          }
          break;
        case EXIT_PROCESS_DEBUG_EVENT:
          ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
          return event.u.ExitProcess.dwExitCode;
        default:
          break;
      }
      if (!debugging) leave();
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
      if (!debugging) DebugActiveProcessStop(pi_.dwProcessId);
    }

    HANDLE waitFor[] = {called_, pi_.hProcess};
    for (;;) {
      const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, left(deadline));
      if (woken == WAIT_TIMEOUT) return endNow();
      if (woken != WAIT_OBJECT_0) break;
      BoxCall call{};
      ReadProcessMemory(pi_.hProcess, reinterpret_cast<LPCVOID>(block_), &call, sizeof call,
                        nullptr);
      std::string line = readChildText(pi_.hProcess, call.title) + ": " +
                         readChildText(pi_.hProcess, call.text) + "\n";
      if (call.owner != 0 || call.type != MB_OK) {
        char head[96];
        std::snprintf(head, sizeof head, "MessageBoxA(owner %llx, type %llx) ",
                      static_cast<unsigned long long>(call.owner),
                      static_cast<unsigned long long>(call.type));
        line = head + line;
      }
      boxes_ += line;
      SetEvent(answered_);
    }
    DWORD status = static_cast<DWORD>(-1);
    GetExitCodeProcess(pi_.hProcess, &status);
    return status;
  }

  const std::string& boxes() const { return boxes_; }

 private:
  static constexpr ULONGLONG kDeadline = 60000;  // ms: a run here takes a few seconds

  static DWORD left(ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
  }

  DWORD endNow() {
    TerminateProcess(pi_.hProcess, static_cast<UINT>(-1));
    WaitForSingleObject(pi_.hProcess, 10000);
    boxes_ += "The program did not end within a minute and was ended\n";
    return static_cast<DWORD>(-1);
  }

  bool sameCode(DWORD64 address) const {
    unsigned char theirs[16];
    if (!ReadProcessMemory(pi_.hProcess, reinterpret_cast<LPCVOID>(address), theirs,
                           sizeof theirs, nullptr)) {
      return false;
    }
    return std::memcmp(theirs, reinterpret_cast<const void*>(address), sizeof theirs) == 0;
  }

  bool install() {
    if (!entry_ || !signalAndWait_ || !sameCode(entry_) || !sameCode(signalAndWait_)) return false;
    auto* memory = static_cast<unsigned char*>(VirtualAllocEx(
        pi_.hProcess, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!memory) return false;
    block_ = reinterpret_cast<DWORD64>(memory);
    const DWORD64 code = block_ + 64;

    BoxCall call{};
    HANDLE theirs = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), called_, pi_.hProcess, &theirs, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      return false;
    }
    call.called = reinterpret_cast<DWORD64>(theirs);
    if (!DuplicateHandle(GetCurrentProcess(), answered_, pi_.hProcess, &theirs, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      return false;
    }
    call.answered = reinterpret_cast<DWORD64>(theirs);
    call.signalAndWait = signalAndWait_;

    unsigned char standIn[sizeof kStandIn];
    std::memcpy(standIn, kStandIn, sizeof standIn);
    std::memcpy(standIn + 2, &block_, sizeof block_);
    unsigned char jump[14] = {0xFF, 0x25, 0, 0, 0, 0};  // jmp [rip+0]; the target follows
    std::memcpy(jump + 6, &code, sizeof code);

    DWORD old = 0;
    if (!WriteProcessMemory(pi_.hProcess, memory, &call, sizeof call, nullptr) ||
        !WriteProcessMemory(pi_.hProcess, memory + 64, standIn, sizeof standIn, nullptr) ||
        !VirtualProtectEx(pi_.hProcess, reinterpret_cast<LPVOID>(entry_), sizeof jump,
                          PAGE_EXECUTE_READWRITE, &old) ||
        !WriteProcessMemory(pi_.hProcess, reinterpret_cast<LPVOID>(entry_), jump, sizeof jump,
                            nullptr)) {
      return false;
    }
    VirtualProtectEx(pi_.hProcess, reinterpret_cast<LPVOID>(entry_), sizeof jump, old, &old);
    FlushInstructionCache(pi_.hProcess, nullptr, 0);
    return true;
  }

  // The program runs on alone: it must neither stop at the loader's breakpoint nor see a
  // debugger any more.
  void leave() {
    DebugSetProcessKillOnExit(FALSE);
    using QueryProcess = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    struct {
      PVOID reserved1;
      PVOID peb;
      PVOID reserved2[4];
    } info{};
    if (query && query(pi_.hProcess, 0 /* ProcessBasicInformation */, &info, sizeof info,
                       nullptr) == 0) {
      const BYTE notDebugged = 0;
      WriteProcessMemory(pi_.hProcess, static_cast<BYTE*>(info.peb) + 2 /* BeingDebugged */,
                         &notDebugged, 1, nullptr);
    }
  }

  const PROCESS_INFORMATION& pi_;
  DWORD64 user32Base_ = 0;
  DWORD64 entry_ = 0;
  DWORD64 signalAndWait_ = 0;
  DWORD64 block_ = 0;
  HANDLE called_ = nullptr;
  HANDLE answered_ = nullptr;
  std::string boxes_;
};

}  // namespace

std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string quoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string q = "\"";
  for (size_t i = 0;; ++i) {
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == '\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      q.append(backslashes * 2, '\\');
      break;
    }
    if (arg[i] == '"') {
      q.append(backslashes * 2 + 1, '\\');
    } else {
      q.append(backslashes, '\\');
    }
    q += arg[i];
  }
  return q + "\"";
}

int runWindowsProgram(const std::string& program, const std::string& workDir,
                      const std::vector<std::string>& args, const std::string& stdoutPath,
                      const std::string& stderrPath, bool ownConsole) {
  std::string exe = std::filesystem::absolute(program).make_preferred().string();
  std::string commandLine = "\"" + exe + "\"";
  for (const std::string& a : args) commandLine += " " + quoteArgument(a);

  HANDLE in = inheritable("NUL", false);
  HANDLE out = inheritable(stdoutPath, true);
  HANDLE err = stderrPath == stdoutPath ? out : inheritable(stderrPath, true);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  std::wstring line = wide(commandLine);
  const std::wstring folder = wide(workDir);
  BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                DEBUG_ONLY_THIS_PROCESS | (ownConsole ? CREATE_NEW_CONSOLE : DETACHED_PROCESS),
                                nullptr, folder.empty() ? nullptr : folder.c_str(), &si, &pi);
  CloseHandle(in);
  if (err != out) CloseHandle(err);
  CloseHandle(out);
  if (!started) return -1;
  BoxWatcher watcher(pi);
  DWORD status = watcher.run();
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  if (!watcher.boxes().empty()) {
    std::FILE* f = std::fopen(stderrPath.c_str(), "ab");
    if (f) {
      std::fwrite(watcher.boxes().data(), 1, watcher.boxes().size(), f);
      std::fclose(f);
    }
  }
  return static_cast<int>(status);
}

}  // namespace zorv::test
#endif

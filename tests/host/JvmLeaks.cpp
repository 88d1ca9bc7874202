// The Java runtime keeps its own allocations until the process ends and frees none of them;
// under the leak checker only the game's allocations count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

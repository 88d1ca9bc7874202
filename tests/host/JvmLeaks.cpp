// The Java runtime keeps its own allocations, and those of the zip readers behind its class
// path, until the process ends; under the leak checker only the game's allocations count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libz.so\n";
}

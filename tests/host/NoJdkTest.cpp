// Built instead of the Java host tests where no JDK was found.
#include <gtest/gtest.h>

TEST(JavaHost, NeedsAJdk) {
    GTEST_SKIP() << "no JDK was found when the build was configured; scripts/bootstrap installs "
                    "openjdk-17-jdk-headless";
}

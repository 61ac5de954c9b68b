/*
 * Checks how the data, config, cache and state folders are worked out from the environment, and
 * how one given folder can replace them all. The tests change the process's real environment
 * through EnvVar, whose destructor puts the old value back, so the variables must stay in scope
 * while FromEnvironment runs. The order of choice is the XDG variable, then HOME, then the
 * password database, and a value that is not an absolute path is passed over.
 */
#include "engine/services/UserFolders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {
namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, at a moment when another scope may have set
    // it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set at all, which the destructor restores with unsetenv; a
    // variable set to "" comes back as "".
    std::optional<std::string> old_;
};

TEST(UserFolders, EachFolderFollowsItsXdgVariableThenTheHome) {
    struct Case {
        const char* what;
        std::optional<std::string> value;  // of every XDG variable
        engine::UserFolders expected;
    };
    const Case cases[] = {
        {"set", "/x", {"/x/bricktide", "/x/bricktide", "/x/bricktide", "/x/bricktide"}},
        {"empty", "", {"/home/me/.local/share/bricktide", "/home/me/.config/bricktide", "/home/me/.cache/bricktide",
                       "/home/me/.local/state/bricktide"}},
        {"unset", std::nullopt, {"/home/me/.local/share/bricktide", "/home/me/.config/bricktide", "/home/me/.cache/bricktide",
                                 "/home/me/.local/state/bricktide"}},
        {"relative", "x", {"/home/me/.local/share/bricktide", "/home/me/.config/bricktide", "/home/me/.cache/bricktide",
                           "/home/me/.local/state/bricktide"}},
    };
    EnvVar home("HOME", "/home/me");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew in each round, so one case's values are gone before the next case sets its
        // own.
        EnvVar data("XDG_DATA_HOME", c.value), config("XDG_CONFIG_HOME", c.value), cache("XDG_CACHE_HOME", c.value),
            state("XDG_STATE_HOME", c.value);
        const engine::UserFolders folders = engine::UserFolders::FromEnvironment();
        EXPECT_EQ(folders.data, c.expected.data);
        EXPECT_EQ(folders.config, c.expected.config);
        EXPECT_EQ(folders.cache, c.expected.cache);
        EXPECT_EQ(folders.state, c.expected.state);
    }
}

// A service or a bare `env -i` start has no HOME; the password database still knows the home.
TEST(UserFolders, WithoutAUsableHomeThePasswordDatabaseGivesIt) {
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') GTEST_SKIP() << "this user has no home in the password database";
    // Copied into a path at once, since getpwuid's result may be overwritten by a later call.
    const fs::path home = entry->pw_dir;
    // With config set and data cleared, one call shows both that an XDG variable works without
    // HOME and that the fallback fills in for the other.
    EnvVar data("XDG_DATA_HOME", std::nullopt), config("XDG_CONFIG_HOME", "/cfg");
    // The two unusable homes are one that is unset and one that is relative.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("relative/home")}) {
        EnvVar noHome("HOME", value);
        const engine::UserFolders folders = engine::UserFolders::FromEnvironment();
        EXPECT_EQ(folders.data, home / ".local/share/bricktide");
        EXPECT_EQ(folders.config, "/cfg/bricktide");
    }
}

// Only the cache gets a subfolder of its own; data, config and state share the given folder
// directly.
TEST(UserFolders, OneFolderHoldsEverything) {
    const engine::UserFolders folders = engine::UserFolders::InOne("/tmp/run");
    EXPECT_EQ(folders.data, "/tmp/run");
    EXPECT_EQ(folders.config, "/tmp/run");
    EXPECT_EQ(folders.cache, "/tmp/run/cache");
    EXPECT_EQ(folders.state, "/tmp/run");
}

}  // namespace

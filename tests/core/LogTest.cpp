/*
 * Checks where log lines go: to a file, to stderr, or into a capture that takes them over while it
 * lives. The open file and the echo switch outlast a single call, so the tests close the file and
 * turn the echo off again when done. Each file is read back only after closing, when everything
 * has been written out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// Gives an empty string for a file that cannot be opened as well as for an empty one.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, PlainLinesStayOffStderrUnlessAskedAndTheFileKeepsEverything) {
    EXPECT_FALSE(engine::LogEcho()) << "a run is quiet by default";
    const auto path = std::filesystem::temp_directory_path() / "bricktide-logtest.log";
    ASSERT_TRUE(engine::OpenLogFile(path));
    testing::internal::CaptureStderr();
    engine::LogLine("jumped");
    engine::LogWarning("Add Renderer");
    engine::SetLogEcho(true);
    engine::LogLine("sailing");
    engine::SetLogEcho(false);
    const std::string err = testing::internal::GetCapturedStderr();
    engine::CloseLogFile();
    // With the echo off, the warning gets through and the plain line before it does not.
    EXPECT_EQ(err, "warning: Add Renderer\nsailing\n");
    EXPECT_EQ(Read(path), "jumped\nwarning: Add Renderer\nsailing\n");

    // A new run's file starts afresh; a folder that cannot take it is refused.
    ASSERT_TRUE(engine::OpenLogFile(path));
    engine::CloseLogFile();
    EXPECT_EQ(Read(path), "");
    // The path names a regular file, so nothing can be created beneath it.
    EXPECT_FALSE(engine::OpenLogFile(path / "no-such-folder" / "x.log"));
    std::filesystem::remove(path);
}

TEST(Log, ACaptureTakesTheLinesInsteadOfTheFile) {
    const auto path = std::filesystem::temp_directory_path() / "bricktide-logtest-capture.log";
    ASSERT_TRUE(engine::OpenLogFile(path));
    {
        engine::LogCapture capture;
        engine::LogLine("rotation t:0.1");
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"rotation t:0.1"});
    }
    engine::CloseLogFile();
    EXPECT_EQ(Read(path), "");
    std::filesystem::remove(path);
}

}  // namespace

/*
 * Runs the quib-probe program through a shell and checks its exit status and the tab-separated
 * records it prints. Each test passes a ready-made argument string to Probe, which captures
 * standard output as lines, and Fields then splits a line into columns. A file that is added gives
 * nine columns, while one that is not gives three: path, "not added" and a reason.
 */
#include "tests/playlist/TaggedMedia.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string kMedia = QUIB_PLAYLIST_MEDIA;

// status is the exit code, or -1 when the pipe could not be opened or the program did not exit
// normally. lines holds standard output without the newlines.
struct ProbeRun {
    int status;
    std::vector<std::string> lines;
};

// The arguments go to the shell unescaped, so callers put paths in single quotes, and a path that
// itself contains one would break the command.
ProbeRun Probe(const std::string& arguments) {
    const std::string command =
        std::string(QUIB_PROGRAM_DIR) + "quib-probe " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ProbeRun run{-1, {}};
    if (!pipe)
        return run;
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // Closing comes after the read loop has reached the end of output, since closing earlier could
    // stop a program that is still writing.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // An empty column between two tabs is kept, but getline yields nothing after a final tab, so
    // "a\t\tb" gives three fields and "a\t" gives one.
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

} // namespace

TEST(QuibProbe, PrintsOneLinePerFileInArgumentOrder) {
    ProbeRun run = Probe("'" + kMedia + "/tagged.mp3' '" + kMedia + "/missing.ogg' '" + kMedia +
                         "/text.mp3' '" + kMedia + "/tagged.wma'");
    // Two of the four files cannot be added, yet the exit status stays 0: a failure per file is
    // reported in its line only.
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 4u);

    const auto mp3 = Fields(run.lines[0]);
    ASSERT_EQ(mp3.size(), 9u) << run.lines[0];
    EXPECT_EQ(mp3[0], kMedia + "/tagged.mp3");
    EXPECT_EQ(mp3[1], "Группа - Песня");
    EXPECT_EQ(mp3[2], "00:03");
    EXPECT_EQ(mp3[3], "MP3");
    EXPECT_EQ(mp3[5], "44100");
    // The two formatted columns are rebuilt from columns 4 and 6 of the same line, so the test
    // checks that they agree without fixing the bit rate or size.
    EXPECT_EQ(mp3[7], ".:: 00:03 :: Группа - Песня :: MP3 :: 44 kHz, " + mp3[4] + " ::.");
    EXPECT_EQ(mp3[8], ".::" + mp3[6] + " MB 44 Khz - " + mp3[4] + " Kbps");

    EXPECT_EQ(Fields(run.lines[1]),
              (std::vector<std::string>{kMedia + "/missing.ogg", "not added", "no such file"}));
    const auto text = Fields(run.lines[2]);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[1], "not added");
    EXPECT_TRUE(text[2].starts_with("the audio library cannot open it")) << text[2];
    EXPECT_EQ(Fields(run.lines[3])[1], "Band - Song");
}

TEST(QuibProbe, ShowsTheTitlesAndFormatsTheTagsGive) {
    quibtest::TempDir dir;
    std::vector<std::string> paths;
    std::string arguments;
    for (const auto& c : quibtest::kTaggedCases)
        paths.push_back(kMedia + "/" + c.file);
    // The generated file goes last, so that the indexes before it match kTaggedCases and the ape
    // check below keeps i inside that table.
    paths.push_back(quibtest::ApeTaggedMp3(dir, kMedia));
    for (const auto& path : paths)
        arguments += "'" + path + "' ";
    ProbeRun run = Probe(arguments);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto fields = Fields(run.lines[i]);
        ASSERT_EQ(fields.size(), 9u) << run.lines[i];
        const bool ape = i == paths.size() - 1;
        EXPECT_EQ(fields[0], paths[i]);
        EXPECT_EQ(fields[1], ape ? "Группа - Песня" : quibtest::kTaggedCases[i].title) << paths[i];
        EXPECT_EQ(fields[3], ape ? "MP3" : quibtest::kTaggedCases[i].format) << paths[i];
    }
}

TEST(QuibProbe, CommandLineErrorsAndHelp) {
    ProbeRun help = Probe("--help");
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_TRUE(help.lines[0].starts_with("Usage: quib-probe"));
    EXPECT_EQ(Probe("").status, 2);
    EXPECT_EQ(Probe("--bogus").status, 2);
    // After "--" the word is taken as a file name, so it yields a record instead of the usage
    // text.
    ProbeRun dashed = Probe("-- --help");
    EXPECT_EQ(dashed.status, 0);
    EXPECT_EQ(Fields(dashed.lines.at(0)),
              (std::vector<std::string>{"--help", "not added", "no such file"}));
}

// Clip lengths come from the headers of PCM .wav files.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/InstallAudio.h"
#include "engine/audio/WavHeader.h"
#include "tests/QuietRuntimeOptions.h"

namespace {

// Builds small wave files in memory, low byte first, and checks what the header reader makes of
// them; clips loaded from fixture files are checked after that. The number helpers feed Chunk, Fmt
// wraps the format fields in a chunk, and Riff puts the outer header round the lot. A header that
// can be timed yields info, with a shortfall text beside it when sound is missing, while one that
// cannot yields an error and no info. The clip tests follow the same outcomes through to the
// clip's length and the log.
std::string U32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
}
// 22050 is 0x5622, so it is written as 0x22 and then 0x56.
std::string U16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// A declared size of 0 means the body's true size; any other value is written as it stands, which
// is how the cut files are made. The padding follows the real body: five bytes are stated as 5 and
// take up 6.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t declared = 0) {
    return id + U32(declared ? declared : static_cast<std::uint32_t>(body.size())) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string Fmt(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits) {
    // Bytes in one frame over all channels: 2 channels of 16 bits make 4, and at 22050 Hz that
    // gives a byte rate of 88200.
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    return Chunk("fmt ", U16(encoding) + U16(channels) + U32(rate) + U32(rate * block) +
                             U16(block) + U16(bits));
}
// The outer size counts the four letters of WAVE and the chunks, but not the eight bytes before
// them.
std::string Riff(const std::string& chunks) {
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The stream ends with the string, so a chunk stating more bytes than follow looks just like a
// file cut short.
engine::WavHeader Parse(const std::string& bytes) {
    std::istringstream in(bytes);
    return engine::ReadWavHeader(in);
}

TEST(AudioWavHeader, ReadsTheLengthOfPcmSound) {
    const struct {
        const char* name;
        std::string bytes;
        int channels, rate, bits;
        std::uint64_t frames;
        bool cut;  // told as cut short
    } cases[] = {
        {"mono 8-bit", Riff(Fmt(1, 1, 8000, 8) + Chunk("data", std::string(4000, '\x80'))), 1, 8000,
         8, 4000, false},
        {"stereo 16-bit after a list chunk of odd size",
         Riff(Fmt(1, 2, 22050, 16) + Chunk("LIST", std::string(5, 'x')) +
              Chunk("data", std::string(8820, '\0'))),
         2, 22050, 16, 2205, false},
        {"a data chunk longer than the file counts what is there",
         Riff(Fmt(1, 1, 1000, 16) + Chunk("data", std::string(300, '\0'), 0xFFFFFFFF)), 1, 1000, 16,
         150, true},
    };
    // Frames are the bytes present divided by the frame size: 8820 / 4 = 2205 for the stereo case,
    // and 300 / 2 = 150 for the one whose stated size is far larger.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = Parse(c.bytes);
        // Must be fatal, because the lines below read through info.
        ASSERT_TRUE(header.info) << header.error;
        EXPECT_EQ(header.shortfall.empty(), !c.cut) << header.shortfall;
        EXPECT_EQ(header.info->channels, c.channels);
        EXPECT_EQ(header.info->sampleRate, c.rate);
        EXPECT_EQ(header.info->bitsPerSample, c.bits);
        EXPECT_EQ(header.info->frames, c.frames);
    }
}

// A file holding less sound than its header says still plays what it has, and says why.
TEST(AudioWavHeader, TellsASoundShorterThanItsHeader) {
    // The frame counts come from the bytes that are there: 600 / 2 = 300 and 400 / 4 = 100. With
    // no bytes the count is 0.
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t frames;
        const char* shortfall;
    } cases[] = {
        {"cut short", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", std::string(600, '\0'), 20000)), 300,
         "is cut short: its data chunk states 20000 bytes and 600 are there"},
        {"a header claiming 4 GiB",
         Riff(Fmt(1, 2, 8000, 16) + Chunk("data", std::string(400, '\0'), 0xFFFFFFFF)), 100,
         "states 4294967295 bytes and 400 are there"},
        {"cut at the start of the sound", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", "", 8000)), 0,
         "is cut short: its data chunk states 8000 bytes and 0 are there, and it holds no whole "
         "sample of sound"},
        {"an empty data chunk", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", "")), 0,
         "holds no whole sample of sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = Parse(c.bytes);
        // Even a file with no sound at all is a readable header, so info is present and the
        // complaint goes to shortfall.
        ASSERT_TRUE(header.info) << header.error;
        EXPECT_EQ(header.info->frames, c.frames);
        // Searched for as a part, since a message may hold more than the piece given; the third
        // case expects both complaints joined in one.
        EXPECT_NE(header.shortfall.find(c.shortfall), std::string::npos) << header.shortfall;
    }
}

TEST(AudioWavHeader, RefusesWhatItCannotTime) {
    // Each case breaks one thing: the encoding is 3 where the readable ones have 1, the data chunk
    // is absent or comes too early, the form is not WAVE, or the bytes end inside the first tag.
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"floating point", Riff(Fmt(3, 1, 8000, 32) + Chunk("data", std::string(64, '\0'))),
         "not PCM"},
        {"no data chunk", Riff(Fmt(1, 1, 8000, 8)), "no data chunk"},
        {"data before fmt", Riff(Chunk("data", "abcd") + Fmt(1, 1, 8000, 8)),
         "data chunk before the fmt chunk"},
        {"not a wave file", "RIFF" + U32(4) + "AVI ", "not a RIFF WAVE file"},
        {"cut short", "RIF", "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = Parse(c.bytes);
        EXPECT_FALSE(header.info);
        EXPECT_NE(header.error.find(c.error), std::string::npos) << header.error;
    }
}

class AudioClipAsset : public ::testing::Test {
  protected:
    // The runtime is declared below but is built before this body runs, so audio is installed into
    // a finished runtime.
    AudioClipAsset() { engine::InstallAudio(runtime); }
    engine::Runtime runtime{testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/audio/content")};
};

TEST_F(AudioClipAsset, TakesItsLengthFromTheFileUnlessAuthored) {
    const auto blip = runtime.resources().Load<engine::AudioClip>("Sounds/Blip");
    ASSERT_TRUE(blip);
    EXPECT_EQ(blip->name(), "Blip");
    EXPECT_FLOAT_EQ(blip->length, 0.25f);  // 2000 frames at 8000 Hz
    EXPECT_EQ(blip->frequency, 8000);
    EXPECT_EQ(blip->channels, 1);

    // The authored length stands and the absent file brings no complaint, as the empty log shows.
    const auto hum =
        runtime.resources().Load<engine::AudioClip>("Sounds/Hum");  // its file is not there
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->length, 2.5f);
    EXPECT_TRUE(runtime.log().Lines().empty());

    // Its header claims 4 GiB of sound: the 0.1 s there plays, after one line naming the file.
    const auto cut = runtime.resources().Load<engine::AudioClip>("Sounds/Cut");
    ASSERT_TRUE(cut);
    EXPECT_FLOAT_EQ(cut->length, 0.1f);
    EXPECT_EQ(runtime.log().CountContaining(
                  engine::LogLevel::Error, "AudioClip 'Sounds/Cut': '" SUGARDUEL_TEST_FIXTURES
                                           "/audio/content/Resources/Sounds/Cut.wav' is cut short"),
              1u);
    // Leaves the log empty, so what follows is about the next clip alone.
    runtime.log().Clear();

    // With an unreadable file and no length to fall back on, the clip still loads, with length 0
    // and one error line.
    const auto lost = runtime.resources().Load<engine::AudioClip>("Sounds/Lost");
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->length, 0.0f);
    EXPECT_EQ(runtime.log().CountContaining(engine::LogLevel::Error,
                                            "AudioClip 'Sounds/Lost': cannot read"),
              1u);
}

}  // namespace

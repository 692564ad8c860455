/*
 * Checks the writer of bundle files against plain ZIP output and against AssetBundle as the
 * reader. Written packs the fixed Sample with a chosen prefix length, and length 0 gives the plain
 * archive that other lengths are compared with. The refusal suite covers entry lists for which
 * Write returns an error instead of bytes.
 */
#include "game/resources/BundleWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/crypto/Bytes.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/BundlePrefix.h"
#include "tests/game/resources/Bytes.h"
#include "tests/game/resources/PackageFolder.h"

namespace {

const std::vector<BundleWriter::Entry> Sample = {
    {"Sounds/Click.wav", Bytes("RIFF....WAVEfmt ")},
    {"Readme.txt", Bytes(std::string(300, 'x'))},
};

std::vector<std::uint8_t> Written(int prefixLength) {
    engine::Result<std::vector<std::uint8_t>> bytes = BundleWriter::Write(Sample, prefixLength);
    EXPECT_TRUE(bytes.Ok()) << (bytes.Ok() ? "" : bytes.ErrorMessage());
    return bytes.Ok() ? bytes.Value() : std::vector<std::uint8_t>{};
}

TEST(BundleWriterTest, WithoutAPrefixWritesAPlainZipArchive) {
    const std::vector<std::uint8_t> plain = Written(0);
    ASSERT_GE(plain.size(), 4u);
    // These four bytes open the local header of a ZIP entry.
    EXPECT_EQ(engine::ToText(std::span(plain).first(4)), std::string("PK\x03\x04"));
}

class BundleWriterPrefixTest : public testing::TestWithParam<int> {};

TEST_P(BundleWriterPrefixTest, InvertsTheFirstBytesUpToThePrefixLengthOnly) {
    // Two separate writes are compared, so equal entries must give equal bytes each time.
    const std::vector<std::uint8_t> plain = Written(0);
    const std::vector<std::uint8_t> scrambled = Written(GetParam());
    ASSERT_EQ(scrambled.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // For length 3, bytes 0 to 2 are inverted and the rest is plain; for 100000 the whole file
        // is inverted.
        const bool inverted = i < static_cast<std::size_t>(GetParam());
        ASSERT_EQ(scrambled[i], inverted ? static_cast<std::uint8_t>(~plain[i]) : plain[i]) << "byte " << i;
    }
}

// Shorter than the local header, far into the archive, and longer than the whole file.
INSTANTIATE_TEST_SUITE_P(PrefixLengths, BundleWriterPrefixTest, testing::Values(1, 3, 128, 100000));

TEST(BundleWriterTest, WhatItWritesReadsBackOnceUnscrambled) {
    std::vector<std::uint8_t> bytes = Written(128);
    // Inverting undoes itself, so the same length of 128 restores the archive; another length
    // would leave some bytes inverted.
    BundlePrefix::Invert(bytes, 128);
    engine::Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::Build("sample", bytes);
    ASSERT_TRUE(bundle.Ok()) << bundle.ErrorMessage();
    for (const BundleWriter::Entry& entry : Sample) {
        auto read = bundle.Value()->Bytes(entry.path);
        ASSERT_TRUE(read.has_value()) << entry.path;
        EXPECT_EQ(std::vector<std::uint8_t>(read->begin(), read->end()), entry.bytes) << entry.path;
    }
}

TEST(BundleWriterTest, WriteFileWritesTheSameBytesToTheFile) {
    PackageFolder package;
    const std::filesystem::path file = package.Path() / "ui";
    ASSERT_TRUE(BundleWriter::WriteFile(file, Sample, 128).Ok());
    // Binary mode keeps Windows from translating line ends and so changing the bytes.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    EXPECT_EQ(onDisk, Written(128));
}

// error is a part of the expected message; name serves as the test's suffix and must be unique.
struct Refusal {
    const char* name;
    std::vector<BundleWriter::Entry> entries;
    const char* error;
};

class BundleWriterRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(BundleWriterRefusalTest, RefusesEntriesThatCouldNotBeReadBackByName) {
    engine::Result<std::vector<std::uint8_t>> bytes = BundleWriter::Write(GetParam().entries, 128);
    ASSERT_FALSE(bytes.Ok());
    EXPECT_NE(bytes.ErrorMessage().find(GetParam().error), std::string::npos) << bytes.ErrorMessage();
}

// The duplicate is refused even though its two entries hold different bytes, because a lookup by
// path could return only one of them.
INSTANTIATE_TEST_SUITE_P(
    Entries, BundleWriterRefusalTest,
    testing::Values(Refusal{"NoEntries", {}, "at least one entry"},
                    Refusal{"EmptyPath", {{"", Bytes("x")}}, "needs a file name"},
                    Refusal{"FolderPath", {{"Windows/", Bytes("x")}}, "needs a file name"},
                    Refusal{"Backslash", {{"Windows\\MainWindow.json", Bytes("{}")}}, "with \"/\""},
                    Refusal{"Duplicate", {{"a.txt", Bytes("1")}, {"a.txt", Bytes("2")}}, "a.txt"}),
    [](const testing::TestParamInfo<Refusal>& param) { return param.param.name; });

}  // namespace

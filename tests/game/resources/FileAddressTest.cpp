#include "game/resources/FileAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
    const char* path;
    const char* address;
};

class FileAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(FileAddressTest, TurnsALocalPathIntoTheAddressOfItsFile) {
    EXPECT_EQ(FileAddress::FromPath(GetParam().path), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileAddressTest,
    testing::Values(
        // A drive path: its backslashes become slashes and it gets three slashes after "file:".
        AddressCase{"C:\\Games\\TileMatch\\StreamingAssets\\ui",
                    "file:///C:/Games/TileMatch/StreamingAssets/ui"},
        // A path from the root gets exactly three slashes, not four.
        AddressCase{"/data/app/StreamingAssets/windows", "file:///data/app/StreamingAssets/windows"},
        AddressCase{"StreamingAssets/materials", "file:///StreamingAssets/materials"},
        // Addresses stay as they are, whatever their scheme.
        AddressCase{"jar:file:///data/app/base.apk!/assets/ui", "jar:file:///data/app/base.apk!/assets/ui"},
        AddressCase{"file:///sdcard/ui", "file:///sdcard/ui"},
        AddressCase{"http://127.0.0.1:8080/ui", "http://127.0.0.1:8080/ui"},
        // Backslashes go first, so an address written with them is an address too.
        AddressCase{"http:\\\\cdn\\bundles\\ui", "http://cdn/bundles/ui"},
        // Characters that would end or change an address are carried percent-encoded.
        AddressCase{"/home/Ann Lee/Game #2/ui", "file:///home/Ann%20Lee/Game%20%232/ui"},
        AddressCase{"/tmp/50%?/ui", "file:///tmp/50%25%3F/ui"},
        AddressCase{"/tmp/\xc3\xa9t\xc3\xa9/ui", "file:///tmp/%C3%A9t%C3%A9/ui"}));

}  // namespace

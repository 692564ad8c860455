// The two network windows of a whole game: the error window that a failed request opens, whose real retry
// button sends the request again, and the loading window that holds input off while a request is out.

#include "game/windows/NetErrorWindow.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/app/GameSettings.h"
#include "game/net/NetManager.h"
#include "protocol/GamePaths.h"
#include "server/EmbeddedServer.h"
#include "tests/game/windows/GatedGameFixture.h"

namespace {

const std::string NetRegist(GamePaths::Regist);
const char* const ErrorWindow = "NetErrorWindow";
const char* const Retry = "Panel/BtnRetry";

// A loopback address that nothing listens on: a port the system handed out and that was let go at once.
std::string DeadAddress() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// Screenshots go beside the package, for a person to look at.
std::filesystem::path NetScreenshot(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() / "screens";
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
}

// The share of a frame's pixels in a box that are near a colour.
double NetShare(const engine::Bitmap& frame, engine::Vector2 centre, engine::Vector2 half, int r, int g,
                int b) {
    int near = 0, all = 0;
    for (int y = std::max(0, int(centre.y - half.y)); y < std::min(frame.Height(), int(centre.y + half.y));
         ++y)
        for (int x = std::max(0, int(centre.x - half.x)); x < std::min(frame.Width(), int(centre.x + half.x));
             ++x) {
            const std::uint8_t* p = frame.Pixel(x, y);
            ++all;
            near += std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 90;
        }
    return all ? double(near) / all : 0;
}

class NetErrorWindowTest : public GatedGameFixture {
protected:
    // The registration fails once with a server error and opens the error window, which has finished
    // showing when this returns.
    void FailFirstRegistration() {
        gate->FailNext(NetRegist, 1, 500);
        Start(GameSetup().Server(gate->BaseUrl()));
        // The window manager is first asked for once the UI root has woken, in the first frame.
        Step();
        ASSERT_TRUE(RunUntil([&] { return IsShown(ErrorWindow); })) << "no error window";
    }
    bool Finished() {
        return RunUntil(
            [&] { return LoadingFinished() && !IsShown(ErrorWindow) && !IsShown("NetLoadingWindow"); });
    }
    std::string TextOf(const std::string& path) {
        engine::Node* node = Find(ErrorWindow, path);
        return node ? node->GetComponent<engine::Text>()->GetText() : "";
    }
};

TEST_F(NetErrorWindowTest, ADeadServerOpensItAndRetrySendsTheRegistrationAgain) {
    Start(GameSetup().Server(DeadAddress()));
    // The server time still comes, so that the registration is what meets the dead address.
    NetManager::GameUrl::timeUrl = gate->BaseUrl();
    Step();
    ASSERT_TRUE(RunUntil([&] { return IsShown(ErrorWindow); })) << "no error window";
    Seconds(0.5);
    EXPECT_EQ(TextOf("Panel/Title/Text"), "Connection lost");
    EXPECT_EQ(TextOf("Panel/BtnRetry/Text"), "Retry");
    EXPECT_NE(TextOf("Panel/TxtMessage").find("try again"), std::string::npos);
    const engine::Bitmap frame = Screenshot(NetScreenshot("NetErrorWindow-en_US"));
    ASSERT_GT(frame.Width(), 0);
    const float scale = float(frame.Width()) / 1080;
    const engine::Vector2 button = ScreenPoint(*Find(ErrorWindow, Retry));
    EXPECT_GT(NetShare(frame, button, {200 * scale, 40 * scale}, 255, 255, 255), 0.04) << "the retry label";
    EXPECT_GT(NetShare(frame, ScreenPoint(*Find(ErrorWindow, "Panel/Picture")), {100 * scale, 80 * scale},
                       196, 60, 48),
              0.02)
        << "the red badge of the picture";
    EXPECT_EQ(gate->Count(NetRegist), 0);

    NetManager::GameUrl::rootUrl = gate->BaseUrl();
    Click(ErrorWindow, Retry);
    ASSERT_TRUE(Finished()) << "the retried registration did not let the game in";
    EXPECT_EQ(gate->Count(NetRegist), 1);
    EXPECT_FALSE(UserInfo::UserToken().empty());
}

TEST_F(NetErrorWindowTest, ADoublePressRetriesOnce) {
    FailFirstRegistration();
    Seconds(0.5);
    // The retried request waits at the gate, so that no second failure can take the second press.
    gate->Hold(NetRegist);
    Click(ErrorWindow, Retry);
    Click(ErrorWindow, Retry);
    ASSERT_TRUE(RunUntil([&] { return gate->Count(NetRegist) == 2; }));
    Seconds(1);
    EXPECT_EQ(gate->Count(NetRegist), 2);
    gate->Open(NetRegist);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(gate->Count(NetRegist), 2);
}

TEST_F(NetErrorWindowTest, APressWhileItShowsAndAnotherAfterRetryOnceInAll) {
    FailFirstRegistration();
    Click(ErrorWindow, Retry);
    Seconds(0.5);
    if (IsShown(ErrorWindow)) Click(ErrorWindow, Retry);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(gate->Count(NetRegist), 2);
}

TEST_F(NetErrorWindowTest, BackDoesNotCloseItWithoutARetry) {
    FailFirstRegistration();
    Seconds(0.5);
    Manager().Back();
    Seconds(0.5);
    EXPECT_TRUE(IsShown(ErrorWindow));
    EXPECT_TRUE(NetManager::Instance().WaitsForRetry());
    Click(ErrorWindow, Retry);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(gate->Count(NetRegist), 2);
}

TEST_F(NetErrorWindowTest, TheLoadingWindowCoversEverythingAndTakesTheInputWhileARequestIsOut) {
    FailFirstRegistration();
    Seconds(0.5);
    gate->Hold(NetRegist);
    Click(ErrorWindow, Retry);
    ASSERT_TRUE(RunUntil([&] { return IsShown("NetLoadingWindow") && gate->Count(NetRegist) == 2; }));
    Seconds(0.5);
    UIBaseWindow* loading = Manager().GetWindow("NetLoadingWindow");
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->GetNode()->Parent()->Name(), "UITop");
    engine::Node* spinner = Find("NetLoadingWindow", "Shade/Card/Spinner");
    ASSERT_TRUE(spinner);
    const float turned = spinner->LocalEulerAngles().z;
    const engine::Bitmap frame = Screenshot(NetScreenshot("NetLoadingWindow"));
    ASSERT_GT(frame.Width(), 0);
    EXPECT_NE(spinner->LocalEulerAngles().z, turned) << "the spinner stands still";
    // Every point of the screen, corners and the middle alike, reaches the shade and nothing below it.
    for (engine::Vector2 point :
         {engine::Vector2{5, 5}, engine::Vector2{frame.Width() / 2.0f, frame.Height() / 2.0f},
          engine::Vector2{frame.Width() - 5.0f, frame.Height() - 5.0f}}) {
        engine::RaycastResult hit = engine::EventSystem::Raycast(Game().App().GetScene(), point);
        ASSERT_TRUE(hit.node) << point.x << "," << point.y;
        EXPECT_EQ(hit.node->Name(), "Shade") << point.x << "," << point.y;
    }
    gate->Open(NetRegist);
    ASSERT_TRUE(Finished());
}

}  // namespace

#pragma once
// What the wallet's scenarios share: text typed through the platform's input path, the account's balance
// and withdrawals as the embedded server keeps them in its database, and a look at a drawn window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/MainLoop.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"
#include "game/data/UserInfo.h"
#include "server/AccountToken.h"
#include "server/SqliteGameStore.h"
#include "server/Withdrawal.h"
#include "tests/game/windows/GameFixture.h"

namespace wallet_scenario {

// Typed at the next frame, as the desktop layer delivers a keyboard's text (a paste arrives the same way).
inline void Type(engine::MainLoop& loop, std::string text) {
    loop.AddFrameService([text = std::move(text), done = false]() mutable {
        if (std::exchange(done, true)) return;
        engine::Input::AddText(text);
    });
}

inline std::filesystem::path ServerDatabase(const std::filesystem::path& dataDir) {
    return dataDir / "server.db";
}

// The server is the authority for the balance; the test gives this device's account the cash it needs.
inline void SetServerBalance(const std::filesystem::path& dataDir, std::int32_t usd) {
    auto store = SqliteGameStore::Open(ServerDatabase(dataDir));
    ASSERT_TRUE(store) << store.ErrorMessage();
    engine::Result<void> ran = store.Value()->Run([usd](StoreTransaction& transaction) -> engine::Result<void> {
        auto account = transaction.FindAccountByTokenHash(AccountToken::Hash(UserInfo::UserToken()));
        if (!account) return engine::Error{account.ErrorMessage()};
        if (!account.Value()) return engine::Error{"this device has no account on the server"};
        Account changed = *account.Value();
        changed.Usd = usd;
        return transaction.UpdateAccount(changed);
    });
    ASSERT_TRUE(ran) << ran.ErrorMessage();
}

inline std::vector<Withdrawal> ServerWithdrawals(const std::filesystem::path& dataDir) {
    auto store = SqliteGameStore::Open(ServerDatabase(dataDir));
    EXPECT_TRUE(store) << store.ErrorMessage();
    if (!store) return {};
    std::vector<Withdrawal> listed;
    engine::Result<void> ran = store.Value()->Run([&listed](StoreTransaction& transaction) -> engine::Result<void> {
        auto all = transaction.ListWithdrawals();
        if (!all) return engine::Error{all.ErrorMessage()};
        listed = all.Value();
        return {};
    });
    EXPECT_TRUE(ran) << ran.ErrorMessage();
    return listed;
}

// How many withdrawal requests the server has answered, whatever it answered, as its access log says.
inline int AnsweredWithdrawals(const engine::LogCapture& log) {
    int answered = 0;
    for (const engine::LogCapture::Entry& entry : log.Entries())
        if (entry.text.starts_with("POST /pavo/goods/20 ")) ++answered;
    return answered;
}

// The share of pixels in a screen rectangle (top-left origin) whose colour is within `tolerance` of
// `rgb` on every channel.
inline double ShareNear(const engine::Bitmap& frame, int left, int top, int right, int bottom,
                        std::array<int, 3> rgb, int tolerance) {
    int near = 0, all = 0;
    for (int y = std::max(0, top); y < std::min(bottom, frame.Height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, frame.Width()); ++x) {
            const std::uint8_t* p = frame.Pixel(x, y);
            ++all;
            if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
                std::abs(p[2] - rgb[2]) <= tolerance)
                ++near;
        }
    return all ? double(near) / all : 0;
}

}  // namespace wallet_scenario

class WalletFixture : public GameFixture {
protected:
    // The game played up to the end of its loading window. The first look at the window manager waits
    // for the first frame, in which the UI root wakes: asked for earlier, the manager would be made
    // anew, empty, in its place.
    void BootGame(const GameSetup& setup = GameSetup()) {
        Start(setup);
        Step();
        ASSERT_TRUE(RunUntil([this] { return LoadingFinished(); })) << "the loading window did not finish";
    }
    struct Box {
        int left, top, right, bottom;
    };
    // Where a node of a window is drawn in a frame of the given width, from the reference width of 1080.
    Box ScreenBox(const std::string& window, const std::string& path, int frameWidth) {
        engine::Node* node = Find(window, path);
        if (!node) return {0, 0, 0, 0};
        const engine::Vector2 centre = ScreenPoint(*node);
        const engine::Vector2 half = node->SizeDelta() * (float(frameWidth) / 1080 / 2);
        return {int(centre.x - half.x), int(centre.y - half.y), int(centre.x + half.x), int(centre.y + half.y)};
    }
    // The share of a box's pixels near a colour.
    double Share(const engine::Bitmap& frame, const Box& box, std::array<int, 3> rgb, int tolerance) {
        return wallet_scenario::ShareNear(frame, box.left, box.top, box.right, box.bottom, rgb, tolerance);
    }
    // The share of a box's pixels that differ between two frames of one size.
    static double Differing(const engine::Bitmap& a, const engine::Bitmap& b, const Box& box) {
        int differing = 0, all = 0;
        for (int y = std::max(0, box.top); y < std::min(box.bottom, a.Height()); ++y)
            for (int x = std::max(0, box.left); x < std::min(box.right, a.Width()); ++x) {
                ++all;
                const std::uint8_t* p = a.Pixel(x, y);
                const std::uint8_t* q = b.Pixel(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++differing;
            }
        return all ? double(differing) / all : 0;
    }
    // Screenshots go beside the package, for a person to look at.
    static std::filesystem::path ScreenshotFile(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() / "screens";
        std::filesystem::create_directories(folder);
        return folder / (name + ".png");
    }

    bool Active(const std::string& window, const std::string& path) {
        engine::Node* node = Find(window, path);
        return node && node->ActiveInHierarchy();
    }
};

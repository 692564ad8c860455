#pragma once
// Gives each test a fresh memory store as the store of every stored value, and unsets it afterwards.

#include <gtest/gtest.h>

#include "engine/storage/MemoryStore.h"
#include "game/data/StoredData.h"

class MemoryStoreFixture : public testing::Test {
protected:
    void SetUp() override { StoredData::SetStore(&store); }
    void TearDown() override { StoredData::SetStore(nullptr); }

    engine::MemoryStore store;
};

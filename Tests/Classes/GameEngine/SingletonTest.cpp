/*
 * Checks that the singleton templates create on first use, run init() once and can start afresh
 * after destroyInstance(). Two local classes count their constructions and destructions in shared
 * counters, which the fixture resets before each test.
 */
#include "GameEngine/Singleton.h"

#include <gtest/gtest.h>

namespace {

int made = 0;
int destroyed = 0;

/// Like the facade: its init() reaches getInstance() again, and its destructor looks at what
/// getInstance() would find.
class Wired : public RenewableSingleton<Wired> {
public:
    ~Wired() {
        ++destroyed;
        // Reads the pointer directly, since getInstance() would make a new object once the pointer
        // has been cleared.
        seenWhileDying = _instance;
    }
    void init() {
        ++inits;
        // This returns the same object only if the pointer is stored before init() runs; otherwise
        // the call would construct another one.
        seenInInit = getInstance();
    }

    static inline Wired* seenWhileDying = nullptr;
    int inits = 0;
    Wired* seenInInit = nullptr;

private:
    friend class Singleton<Wired>;
    Wired() { ++made; }
};

/// Without init(): making it runs nothing else.
class Plain : public Singleton<Plain> {
private:
    friend class Singleton<Plain>;
    Plain() { ++made; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Wired::destroyInstance();
        // Reset after the destruction above, which may itself add to destroyed.
        made = destroyed = 0;
    }
    void TearDown() override { Wired::destroyInstance(); }
};

TEST_F(SingletonTest, MadeOnFirstUseThenTheSameObject) {
    Wired* first = Wired::getInstance();
    EXPECT_EQ(Wired::getInstance(), first);
    EXPECT_EQ(made, 1);
    Plain* plain = Plain::getInstance();
    EXPECT_EQ(Plain::getInstance(), plain);
    // The fixture does not destroy Plain, so this count needs Plain to be first made here.
    EXPECT_EQ(made, 2);
}

TEST_F(SingletonTest, InitRunsOnceOnTheStoredObject) {
    Wired* wired = Wired::getInstance();
    EXPECT_EQ(wired->inits, 1);
    EXPECT_EQ(wired->seenInInit, wired);
    EXPECT_EQ(made, 1);
}

TEST_F(SingletonTest, DestroyForgetsBeforeDestroyingAndTheNextCallStartsAfresh) {
    Wired* first = Wired::getInstance();
    first->inits = 5;
    // Set to a non-null value first, so the null seen below must have been written by the
    // destructor.
    Wired::seenWhileDying = first;
    Wired::destroyInstance();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Wired::seenWhileDying, nullptr);
    Wired::destroyInstance(); // nothing left: nothing happens
    EXPECT_EQ(destroyed, 1);

    Wired* second = Wired::getInstance();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(second->inits, 1);
}

} // namespace

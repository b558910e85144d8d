#include "GameEngine/DataManager.h"
#include "Engine/Util/Base64.h"
#include "GameEngine/DataEncryptor.h"

#include "Classes/GameEngine/SavedStateFixture.h"

#include <cmath>
#include <cstdlib>

namespace {

class DataManagerTest : public SavedStateFixture {
protected:
    DataManager& dm() { return *DataManager::getInstance(); }
    std::string key() { return Settings::get("SAVE_KEY"); }
    // Stores `plain` encrypted as a saved value would be, bypassing the typed overloads.
    void storeEncrypted(const char* name, const std::string& plain, const std::string& underKey) {
        store().setString(name, DataEncryptor::getInstance()->encrypt(plain, underKey));
    }
    // What another process would read from the file now.
    std::string onDisk(const char* name) {
        const auto other = eng::SettingsStore::open(path);
        return other->getString(name, "-");
    }
};

TEST_F(DataManagerTest, SaveKeyIsTwelvePrintableCharacters) {
    const std::string k = key();
    ASSERT_EQ(k.size(), 12u);
    for (const char c : k)
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e);
}

TEST_F(DataManagerTest, EncryptedValuesSurviveRestartAndAreNotPlain) {
    dm().saveData("I", 7, true);
    dm().saveData("N", -12, true);
    dm().saveData("T", std::string("0,0;0,1,0,2,-1,3"), true);
    dm().saveData("F", 0.1f, true);
    dm().saveData("D", 0.1234567890123456, true);
    dm().saveData("B", false, true);
    EXPECT_EQ(store().getString("I"), DataEncryptor::getInstance()->encrypt("7", key()));
    EXPECT_EQ(store().getString("T").find(','), std::string::npos);
    EXPECT_EQ(DataEncryptor::getInstance()->decrypt(store().getString("F"), key()), "0.1");
    EXPECT_EQ(DataEncryptor::getInstance()->decrypt(store().getString("D"), key()), "0.1234567890123456");

    reopen();
    EXPECT_EQ(dm().loadData("I", 0, true), 7);
    EXPECT_EQ(dm().loadData("N", 0, true), -12);
    EXPECT_EQ(dm().loadData("T", std::string(), true), "0,0;0,1,0,2,-1,3");
    EXPECT_EQ(dm().loadData("F", 0.0f, true), 0.1f);
    EXPECT_EQ(dm().loadData("D", 0.0, true), 0.1234567890123456);
    EXPECT_FALSE(dm().loadData("B", true, true));
}

TEST_F(DataManagerTest, AbsentKeysGiveTheDefaultExactly) {
    EXPECT_EQ(dm().loadData("none", 0, true), 0);
    EXPECT_EQ(dm().loadData("none", 42, true), 42);
    EXPECT_EQ(dm().loadData("none", std::string("dflt"), true), "dflt");
    // Not re-parsed from its text form, so digits beyond 7 or 16 stay.
    EXPECT_EQ(dm().loadData("none", 0.123456789f, true), 0.123456789f);
    EXPECT_EQ(dm().loadData("none", M_PI, true), M_PI);
    EXPECT_TRUE(dm().loadData("none", true, true));
    EXPECT_FALSE(dm().loadData("none", false, true));
}

TEST_F(DataManagerTest, DecryptedTextIsReadAsAStreamReadsIt) {
    const struct {
        const char* plain;
        int asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        {"12abc", 12, 12.0, true},
        {"abc", -1, 0.0, false},
        {"  -5", -5, -5.0, true},
        {"0", 0, 0.0, false},
        {"2.5e3x", 2, 2500.0, true},
        {"", -1, 0.0, false},
        {"99999999999", -1, 99999999999.0, false},
    };
    for (const auto& c : cases) {
        storeEncrypted("V", c.plain, key());
        EXPECT_EQ(dm().loadData("V", 77, true), c.asInt) << c.plain;
        EXPECT_EQ(dm().loadData("V", 7.0, true), c.asDouble) << c.plain;
        EXPECT_EQ(dm().loadData("V", 7.0f, true), static_cast<float>(c.asDouble)) << c.plain;
        EXPECT_EQ(dm().loadData("V", false, true), c.asBool) << c.plain;
    }
}

TEST_F(DataManagerTest, EntriesThatDoNotDecryptGiveFailureValuesAndYesNoGivesTheDefault) {
    for (const std::string& stored : {DataEncryptor::getInstance()->encrypt("1500", "another-key2"),
                                      std::string("not base64!"), std::string("AAA"), std::string("7")}) {
        store().setString("X", stored);
        EXPECT_EQ(dm().loadData("X", std::string("d"), true), "") << stored;
        EXPECT_EQ(dm().loadData("X", 5, true), -1) << stored;
        EXPECT_EQ(dm().loadData("X", 5.0f, true), 0.0f) << stored;
        EXPECT_EQ(dm().loadData("X", 5.0, true), 0.0) << stored;
        EXPECT_FALSE(dm().loadData("X", false, true)) << stored;
        EXPECT_TRUE(dm().loadData("X", true, true)) << stored;
    }
}

// Damage never says yes: a removed-ads purchase or a discovery that was not saved stays unsaid.
TEST_F(DataManagerTest, DamagedYesNoValuesReadAsTheDefault) {
    const std::string no = DataEncryptor::getInstance()->encrypt("0", key());
    const std::string yes = DataEncryptor::getInstance()->encrypt("1", key());
    // The cipher words of "0" with one bit turned over.
    const auto flipped = [&](size_t bit) {
        std::string bytes = *eng::Base64::decode(no);
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        return eng::Base64::encode(bytes);
    };
    const std::string damaged[] = {"x",
                                   "",
                                   flipped(0),
                                   flipped(13),
                                   flipped(40),
                                   flipped(63),
                                   no.substr(0, no.size() - 2),
                                   no.substr(0, 8),
                                   yes.substr(0, 4)};
    for (const std::string& stored : damaged) {
        store().setString("KEY_IAP_REMOVE_ADS", stored);
        EXPECT_FALSE(dm().loadData("KEY_IAP_REMOVE_ADS", false, true)) << '"' << stored << '"';
        EXPECT_TRUE(dm().loadData("KEY_IAP_REMOVE_ADS", true, true)) << '"' << stored << '"';
    }
    // A value saved again after the damage reads as itself.
    dm().saveData("KEY_IAP_REMOVE_ADS", true, true);
    EXPECT_TRUE(dm().loadData("KEY_IAP_REMOVE_ADS", false, true));
}

TEST_F(DataManagerTest, TextFormsOfFloatsAndDoubles) {
    EXPECT_EQ(DataManager::floatText(0.5f), "0.5");
    EXPECT_EQ(DataManager::floatText(0.1f), "0.1");
    EXPECT_EQ(DataManager::floatText(1234567.8f), "1234568");
    EXPECT_EQ(DataManager::floatText(12345678.0f), "1.234568e+07");
    EXPECT_EQ(DataManager::floatText(0.00001f), "1e-05");
    EXPECT_EQ(DataManager::floatText(-3.0f), "-3");
    EXPECT_EQ(DataManager::doubleText(0.1), "0.1");
    EXPECT_EQ(DataManager::doubleText(1.0 / 3.0), "0.3333333333333333");
}

TEST_F(DataManagerTest, BoolIsAlwaysEncryptedAndPlainValuesUseTypedEntries) {
    dm().saveData("B", true, false);
    EXPECT_EQ(store().getString("B"), DataEncryptor::getInstance()->encrypt("1", key()));
    EXPECT_TRUE(dm().loadData("B", false, true));

    dm().saveData("PI", 1500, false);
    dm().saveData("PS", std::string("plain"), false);
    dm().saveData("PD", 2.25, false);
    dm().saveData("PF", 0.5f, false);
    reopen();
    EXPECT_EQ(store().getInt("PI"), 1500);
    EXPECT_EQ(dm().loadData("PI", 0, false), 1500);
    EXPECT_EQ(dm().loadData("PS", std::string(), false), "plain");
    EXPECT_EQ(dm().loadData("PD", 0.0, false), 2.25);
    EXPECT_EQ(dm().loadData("PF", 0.0f, false), 0.5f);
    EXPECT_EQ(dm().loadData("PB", true, false), true);
}

TEST_F(DataManagerTest, SaveOutsideBatchIsOnDiskWhenItReturns) {
    dm().saveData("A", 1, true);
    EXPECT_NE(onDisk("A"), "-");
}

TEST_F(DataManagerTest, NestedBatchesCommitTogetherAtTheOutermostEnd) {
    {
        const DataManager::Batch outer;
        dm().saveData("A", 1, true);
        {
            const DataManager::Batch inner;
            dm().saveData("B", 2, true);
        }
        // Reads in this run see the values at once; the file has none of them yet.
        EXPECT_EQ(dm().loadData("B", 0, true), 2);
        EXPECT_EQ(onDisk("A"), "-");
        EXPECT_EQ(onDisk("B"), "-");
        dm().saveData("C", 3, true);
    }
    EXPECT_NE(onDisk("A"), "-");
    EXPECT_NE(onDisk("C"), "-");
    reopen();
    EXPECT_EQ(dm().loadData("A", 0, true) + dm().loadData("B", 0, true) + dm().loadData("C", 0, true), 6);
}

} // namespace

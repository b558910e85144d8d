// Whole-game tests: the game started in this process on a fresh data folder, on the virtual
// clock, driven by the same commands as qorvane-drive and read back through its answers.
//
// ctest runs every test in a process of its own, so each one starts the game from nothing.
#pragma once

#include "Drive/Driver.h"
#include "Engine/Base/Missing.h"
#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "Platform/Desktop/GameProcess.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>
#include <vector>

namespace play {

class PlayTest : public ::testing::Test {
protected:
    /// Starts the game with these options; --data names the test's fresh folder unless `args`
    /// names another. Fails the test when the game does not start.
    void launch(std::vector<std::string> args = {},
                const desktop::ApplicationMaker& make = desktop::makeGameApplication) {
        ASSERT_FALSE(driver) << "the game is already running";
        eng::Missing::clear();
        bool dataGiven = false;
        for (const auto& a : args)
            dataGiven = dataGiven || a == "--data" || a.rfind("--data=", 0) == 0;
        if (!dataGiven) args.insert(args.begin(), {"--data", data.path().string()});
        const auto options = drive::parseDriveOptions(args, desktop::processEnvironment());
        std::string error;
        driver = drive::Driver::launch(options, make, &error);
        ASSERT_TRUE(driver) << error;
    }

    /// Ends the game as a killed process ends, without a lifecycle event. The facade and the ads
    /// hub go with it, so a later launch starts them afresh from the saved data.
    void end() {
        driver.reset();
        Game::destroyInstance();
        AdsManager::destroyInstance();
    }
    void TearDown() override { end(); }

    /// Sends one command and returns its answer, which must be one JSON object with "ok".
    rapidjson::Document send(const std::string& line) {
        rapidjson::Document answer;
        if (!driver) {
            ADD_FAILURE() << "the game is not running: " << line;
            answer.Parse("{}");
            return answer;
        }
        const std::string text = driver->execute(line);
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        answer.Parse(text.c_str());
        EXPECT_FALSE(answer.HasParseError()) << line << " -> " << text;
        if (answer.HasParseError() || !answer.IsObject()) answer.Parse("{}");
        EXPECT_TRUE(answer.HasMember("ok") && answer["ok"].IsBool()) << line << " -> " << text;
        return answer;
    }

    /// Sends a command that must succeed.
    rapidjson::Document ok(const std::string& line) {
        rapidjson::Document answer = send(line);
        EXPECT_TRUE(answer.HasMember("ok") && answer["ok"].IsBool() && answer["ok"].GetBool())
            << line << " -> " << text(answer);
        return answer;
    }

    /// The answer as one line of JSON, for messages.
    static std::string text(const rapidjson::Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
        value.Accept(out);
        return buffer.GetString();
    }

    test::TempFolder data;
    std::unique_ptr<drive::Driver> driver;
};

} // namespace play

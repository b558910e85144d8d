// A host runtime for tests: answers the methods it was given, records every call, lacks the rest.
#pragma once

#include "GameEngine/HostRuntime.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeHost final : public HostRuntime {
public:
    struct Call {
        std::string name;
        std::string descriptor;
        std::vector<HostValue> args;
    };
    using Answer = std::function<HostValue(const std::vector<HostValue>&)>;

    bool hostObject = true;
    std::map<std::string, Answer> methods; ///< by name; a name not here is missing
    std::vector<Call> calls;
    std::vector<std::string> registered;
    /// The names of the calls made and, as "native NAME", of the natives registered, in order.
    std::vector<std::string> sequence;

    bool hasHostObject() override { return hostObject; }
    std::optional<HostValue> call(const std::string& name, const std::string& descriptor,
                                  const std::vector<HostValue>& args) override {
        const auto it = methods.find(name);
        if (it == methods.end()) return std::nullopt;
        calls.push_back({name, descriptor, args});
        sequence.push_back(name);
        return it->second(args);
    }
    void registerNatives(const std::vector<std::string>& names) override {
        registered.insert(registered.end(), names.begin(), names.end());
        for (const std::string& name : names)
            sequence.push_back("native " + name);
    }

    /// Makes `name` exist, answering `value`.
    void answer(const std::string& name, const HostValue& value = {}) {
        methods[name] = [value](const std::vector<HostValue>&) { return value; };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.name);
        return out;
    }
};

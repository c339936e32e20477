#pragma once

// A booted console actor on the main thread for tests of the loader's network source against
// loopback servers (loopback_http_server.h), with the helpers such tests share; the program's
// test world comes with it.

#include "context_support.h"
#include "loopback_http_server.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/resource_loader.h>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace jex::test {

inline const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

inline symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}

inline qname_t key(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

inline binary_t bytes(const char* text) {
    return binary_t(QByteArray(text));
}

// The actor is current while the test runs.
class HttpTransportTest : public ::testing::Test {
protected:
    explicit HttpTransportTest(ApiVersion api = ApiVersion(5))
        : mActor(ContextOptions::None, api) {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
    }
    ~HttpTransportTest() override {
        mActor.context().dispose();
        mScope.reset();
    }

    ResourceLoader& loader() { return mActor.context().resourceLoader(); }
    void setSetting(const char16_t* name, Primitive value) {
        ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::Script, key(name), value));
    }
    loader::Response load(loader::Request&& request) { return loader().load(std::move(request)); }

    // The failure's catalogue check and text.
    template <typename Fn>
    static std::pair<bool, QString> failure(Fn&& fn, bool (*is)(const jex_exception&)) {
        try {
            fn();
        } catch (const jex_exception& e) {
            return {is(e), e.message().q_str()};
        }
        return {false, QStringLiteral("<no failure>")};
    }

    ShellActor mActor;
    std::optional<ActorContextScope> mScope;
};

} // namespace jex::test

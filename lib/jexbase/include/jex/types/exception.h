#pragma once

#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace jex {

// The shared record behind every jex_exception: what went wrong (category, code,
// sub-code), the message for users and its untranslated source, and attributes that
// other layers attach (the runtime adds the actor, for instance).
struct jex_exception_info {
    using extra_info_t = std::unordered_map<qname_t, std::any>;
    // The name generated error catalogues use.
    using extra_info = extra_info_t;

    enum class hook_reason {
        constructing = 0,  // a record is being built; the hook may add extra info
    };
    using hook_proc_t = std::function<void(hook_reason, jex_exception_info&)>;

    // Builds the record and lets the installed hook see it.
    jex_exception_info(namespace_t category, std::int64_t code, std::int64_t subCode, string_t message,
                       string_t messageSource, extra_info_t&& extraInfo);

    const std::string& what() const noexcept { return mWhat; }
    const namespace_t& category() const noexcept { return mCategory; }
    std::int64_t code() const noexcept { return mCode; }
    std::int64_t subCode() const noexcept { return mSubCode; }
    const string_t& message() const noexcept { return mMessage; }
    const string_t& messageSource() const noexcept { return mMessageSource; }

    extra_info_t& extraInfo() noexcept { return mExtraInfo; }
    const extra_info_t& extraInfo() const noexcept { return mExtraInfo; }
    bool hasExtraInfo(const qname_t& key) const { return mExtraInfo.find(key) != mExtraInfo.end(); }

    // A new record with the same identity and message and its own copy of the extra
    // info; the hook runs for it as for any new record.
    std::unique_ptr<jex_exception_info> clone() const;

    // Installs the process-wide hook, or removes it when `hook` is empty. Replacing an
    // installed hook by another one directly is a broken invariant.
    static void set_hook_proc(hook_proc_t hook);

private:
    struct ctor_nohook_t {};
    jex_exception_info(ctor_nohook_t, namespace_t category, std::int64_t code, std::int64_t subCode,
                       string_t message, string_t messageSource, extra_info_t&& extraInfo);

    std::string mWhat;
    namespace_t mCategory;
    std::int64_t mCode;
    std::int64_t mSubCode;
    string_t mMessage;
    string_t mMessageSource;
    extra_info_t mExtraInfo;
};

// The one exception type of the system: a handle on a shared record. Copies share the
// record, so extra info attached through one copy is seen by all.
class jex_exception : public std::exception {
public:
    using extra_info_t = jex_exception_info::extra_info_t;

    explicit jex_exception(std::shared_ptr<jex_exception_info> info);
    jex_exception(namespace_t category, std::int64_t code, std::int64_t subCode, string_t message,
                  string_t messageSource, extra_info_t&& extraInfo = {});
    // No move operations on purpose: a moved-from handle would have no record, and
    // `what` must always answer.
    jex_exception(const jex_exception&) noexcept = default;
    jex_exception& operator=(const jex_exception&) noexcept = default;
    ~jex_exception() override;

    const char* what() const noexcept override { return mInfo->what().c_str(); }

    const namespace_t& category() const noexcept { return mInfo->category(); }
    std::int64_t code() const noexcept { return mInfo->code(); }
    std::int64_t sub_code() const noexcept { return mInfo->subCode(); }
    const string_t& message() const noexcept { return mInfo->message(); }
    bool hasExtraInfo(const qname_t& key) const { return mInfo->hasExtraInfo(key); }
    std::shared_ptr<jex_exception_info> info() const noexcept { return mInfo; }

    // Exact matches only: every part given must be equal (categories ignore ASCII case).
    bool hitTest(const namespace_t& category) const { return mInfo->category() == category; }
    bool hitTest(const namespace_t& category, std::int64_t code) const {
        return mInfo->code() == code && hitTest(category);
    }
    bool hitTest(const namespace_t& category, std::int64_t code, std::int64_t subCode) const {
        return mInfo->subCode() == subCode && hitTest(category, code);
    }

private:
    std::shared_ptr<jex_exception_info> mInfo;
};

// Readable type names for diagnostics.
std::string demangle(const std::type_info& type);
// Strips a leading "class " or "struct " (the form some compilers give); a null
// pointer gives the empty text.
std::string demangle(const char* name);

} // namespace jex

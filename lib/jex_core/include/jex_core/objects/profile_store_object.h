#pragma once

// The script class "JEX::Common::Core::ProfileStore": typed values (primitives) kept between
// runs in one settings file per server of origin and profile name.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/host_locator.h>
#include <jex/types/symbol.h>

#include <QSettings>
#include <QString>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ProfileStoreObject : public Object {
public:
    ProfileStoreObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ProfileStoreObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    using Args = std::vector<Variant>;

    Variant constructor(Args&& args);
    Variant fncGetAllKeys(Args&& args) const;
    Variant fncHasKey(Args&& args) const;
    Variant fncRemoveKey(Args&& args);
    Variant fncRemoveAll(Args&& args);
    Variant fncGetValue(Args&& args) const;
    Variant fncSetValue(Args&& args);

    QSettings& settings() const;

    std::unique_ptr<QSettings> mSettings;
    const HostLocator mHost;
    QString mAppName;

    JEX_CORE_CLASS_GLUE(ProfileStoreObject)
};

} // namespace jex::objects::core

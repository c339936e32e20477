#include "product.h"

#include <jexrt/runtime/app_info.h>

#include <jex/types/strings.h>

#include <QUuid>

namespace norvane {

void initializeProduct(int argc, char** argv, bool releaseBuild) {
    jex::AppInfo::initialize(
        argc, argv, releaseBuild, QUuid(QStringLiteral("{8e3f5c21-4a7b-4d2e-9c61-2f0b7a9d4e13}")),
        {jex::strings::from("Norvane"), jex::strings::from("Norvane KQ"), jex::strings::from("Norvane"),
         jex::strings::from("NorvaneKQ")},
        jex::strings::from("1.4.2"), jex::strings::from(""), kVersion, kPrivateBuild,
        {jex::strings::from("Kestrane"), jex::strings::from("Kestrane, Inc."), jex::strings::from("Kestrane"),
         jex::strings::from("Kestrane")},
        jex::strings::from("kestrane.com"), jex::ApiSet::Desktop, jex::ApiVersion(1), jex::ApiVersion(8),
        0x200000);
}

} // namespace norvane

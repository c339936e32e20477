// Every class of every class library, as the property view meets it: a property declared with an
// enumeration gets, from the view, a list of exactly that enumeration's constants, and a
// property that the class reference describes as taking every constant of one of its class's
// enumerations is declared with that enumeration.

#include "compat_actor_support.h"
#include "property_view_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/spec_dump.h>

#include <jex/types/qname.h>

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <any>
#include <map>
#include <memory>

namespace jex::test {
namespace {

using objects::ide::QPropertyItemComboBox;

// Every library a designer's actor may load.
std::vector<string_t> everyLibrary() {
    return {string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra"), string_t(u"jex_ide"), string_t(u"jex_windows"),
            string_t(u"jex_compat")};
}

class PropertyEnumerations : public PropertyViewHost {
protected:
    PropertyEnumerations() : PropertyViewHost(everyLibrary()), mLibraries(readLibrarySpecs(classLibraryNames())) {
        // The compatibility library's groups come when a script imports them.
        EXPECT_EQ(run(kEveryGroup), std::vector<std::string>{});
    }

    // Each class of every library that this actor has, with its declaration.
    std::vector<const Class*> classes() {
        std::vector<const Class*> found;
        for (const ClassSpec* spec : mLibraries.specs)
            if (const Class* cls = context().classManager().find(spec->name()))
                found.push_back(cls);
        return found;
    }

    // The names of the enumerations a property names as its candidates.
    static std::vector<symbol_t> enumerationsOf(const PropertySpec& property) {
        std::vector<symbol_t> names;
        for (const CandidateInfo& candidate : property.candidates())
            if (candidate.type() == CandidateInfo::Type::Enum)
                names.push_back(std::any_cast<symbol_t>(candidate.value()));
        return names;
    }

    // The entries of the list that the view's editor of the property offers; empty when it
    // offers none.
    QStringList offered(const Class& cls, const PropertySpec& property) {
        QFilterTreeWidgetItem* row =
            view.addPropertyRow(nullptr, property.name(), property.type(), false, false, QStringLiteral("0"));
        std::unique_ptr<QWidget> editor(
            view.createValueEditor(context(), &cls, property, Variant(Primitive::Integer(0)), false, QStringLiteral("0"), row));
        QStringList entries;
        if (!editor)
            return entries;
        auto* box = qobject_cast<QComboBox*>(editor.get());
        if (!box)
            box = editor->findChild<QComboBox*>();
        for (int i = 0; box && i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }

    LibrarySpecs mLibraries;
};

TEST_F(PropertyEnumerations, EveryPropertyDeclaredWithAnEnumerationOffersItsConstants) {
    const std::vector<const Class*> all = classes();
    EXPECT_EQ(all.size(), mLibraries.specs.size()) << "every class reaches the designer's actor";
    int checked = 0;
    for (const Class* cls : all) {
        for (const PropertySpec& property : cls->spec().properties(false)) {
            const std::vector<symbol_t> enumerations = enumerationsOf(property);
            if (enumerations.empty())
                continue;
            const std::string where = cls->name().str().q_str().toStdString() + "." + property.name().str().q_str().toStdString();
            QStringList constants;
            for (const symbol_t& name : enumerations) {
                const EnumSpec* found = cls->findEnum(name);
                ASSERT_NE(found, nullptr) << where << " names " << name.str().q_str().toStdString();
                ASSERT_FALSE(found->constants().empty()) << where;
                for (const ConstantSpec& constant : found->constants())
                    constants << constant.name().str().q_str();
            }
            EXPECT_EQ(offered(*cls, property), constants) << where;
            ++checked;
        }
    }
    // Every enumeration-valued property of the libraries, not a handful.
    EXPECT_GT(checked, 150) << checked;
}

// The class reference's texts, keyed by class and property name.
QMap<QString, QString> propertyTexts() {
    QFile file(QStringLiteral(DESCRIPTIONS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QJsonObject classes = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("classes")).toObject();
    QMap<QString, QString> texts;
    for (auto c = classes.begin(); c != classes.end(); ++c)
        for (const QJsonValue& property :
             c.value().toObject().value(QStringLiteral("declaration")).toObject().value(QStringLiteral("properties")).toArray())
            texts.insert(c.key() + QLatin1Char('.') + property.toObject().value(QStringLiteral("name")).toString(),
                         property.toObject().value(QStringLiteral("text")).toString());
    return texts;
}

// The enumerations a class has, its own and its bases'.
std::vector<const EnumSpec*> enumerationsOfClass(const Class& cls) {
    std::vector<const EnumSpec*> found;
    for (const Class* level = &cls;; level = &level->super()) {
        for (const EnumSpec& enumeration : level->spec().enums())
            found.push_back(&enumeration);
        if (!level->hasSuper())
            return found;
    }
}

// A property that a person sets to one of an enumeration's constants is offered that list: a
// writable integer property whose reference text names every constant of one of its class's
// enumerations names that enumeration.
TEST_F(PropertyEnumerations, APropertyDescribedByAnEnumerationsConstantsIsDeclaredWithIt) {
    const QMap<QString, QString> texts = propertyTexts();
    ASSERT_FALSE(texts.isEmpty());
    QStringList undeclared;
    for (const Class* cls : classes()) {
        const std::vector<const EnumSpec*> enumerations = enumerationsOfClass(*cls);
        for (const PropertySpec& property : cls->spec().properties(false)) {
            const TypeInfo& type = property.type();
            if (!property.isWritable() || !type.isPrimitive() || type.primitiveType() != Primitive::Type::Integer)
                continue;
            const std::vector<symbol_t> named = enumerationsOf(property);
            const QString key = cls->name().str().q_str() + QLatin1Char('.') + property.name().str().q_str();
            const QString text = texts.value(key);
            for (const EnumSpec* enumeration : enumerations) {
                if (enumeration->constants().size() < 2 ||
                    std::find(named.begin(), named.end(), enumeration->name()) != named.end())
                    continue;
                const bool every = std::all_of(
                    enumeration->constants().begin(), enumeration->constants().end(), [&text](const ConstantSpec& c) {
                        return text.contains(QRegularExpression(
                            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(c.name().str().q_str()))));
                    });
                if (every)
                    undeclared << key + QStringLiteral(" takes ") + enumeration->name().str().q_str();
            }
        }
    }
    EXPECT_EQ(undeclared, QStringList());
}

} // namespace
} // namespace jex::test

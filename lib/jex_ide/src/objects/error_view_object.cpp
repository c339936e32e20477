// The error view object: its declaration, the view it makes and the script side of the view's
// signals.

#include <jex_ide/objects/error_view_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/main_window.h>

#include <jex/logging/log.h>

#include <QPointer>

namespace jex::objects::ide {

namespace {

using core::sym;

const char16_t kErrorViewClassName[] = u"JEX::IDE::ErrorView";

} // namespace

ErrorViewObject::ErrorViewObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {
    Log::v(LogType::ClsLib, u"ErrorViewObject::ErrorViewObject()");
    mView = new QJEXErrorView;
    setWidget(mView);
    mConnections.push_back(QObject::connect(mView, &QJEXErrorView::itemDoubleClicked, mView,
                                            [this](const QString& url, int line, int index) {
                                                if (!this->context().isFinishing())
                                                    performOnItemDoubleClicked(url, line, index);
                                            }));
    mConnections.push_back(QObject::connect(mView, &QJEXErrorView::itemCountChanged, mView, [this] {
        if (!this->context().isFinishing())
            notifyChange(sym(u"count"));
    }));
    updateFontConfig();
    // A document that builds again takes its file's rows away first, before the build logs
    // its own, and so does one saved for the first time with the rows of its unsaved state.
    Shell& shell = context.shell();
    shell.whenWidgetsMade([&shell, view = QPointer<QJEXErrorView>(mView)] {
        MainWindow* window = shell.mainWindow();
        if (!window || !view)
            return;
        window->addErrorRowsClearer(view, [view](const QString& file) {
            if (view)
                view->removeRowsOfFile(file);
        });
    });
}

ErrorViewObject::~ErrorViewObject() {
    Log::v(LogType::ClsLib, u"ErrorViewObject::~ErrorViewObject()");
    for (const QMetaObject::Connection& connection : mConnections)
        QObject::disconnect(connection);
    // The display base deletes the view once control has left its handlers.
}

const ClassSpec& ErrorViewObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(kErrorViewClassName)),
        qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")), {}, ClassFeature::None, {}, {}, {},
        {PropertySpec(ApiInfo(1), sym(u"count"), PropertyModifier::Readable, TypeInfo::Integer(false), Validator(),
                      std::vector<CandidateInfo>())},
        {MethodSpec(ApiInfo(1), sym(u"updateFontConfig"), MethodModifier::None, TypeInfo::Void(), 0, 0,
                    MethodSpec::ParamCandidates()),
         core::declareMethod(ApiInfo(1), u"clearFile", MethodModifier::None, core::signature(u"void (str file)")),
         core::declareMethod(ApiInfo(1), u"goToFirstError", MethodModifier::None,
                             core::signature(u"bool (str file)"))},
        {EventSpec(ApiInfo(1), sym(u"ItemDoubleClicked"), EventModel::Send)}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ErrorViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ErrorViewObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"count"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Integer(static_cast<const ErrorViewObject*>(o)->count())); },
        Property::Setter(), TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"clearFile"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ErrorViewObject*>(o)->fncClearFile(std::move(args));
        },
        N);
    cls->registerMemberMethod(
        sym(u"goToFirstError"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ErrorViewObject*>(o)->fncGoToFirstError(std::move(args));
        },
        N);
    cls->registerMemberMethod(
        sym(u"updateFontConfig"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ErrorViewObject*>(o)->fncUpdateFontConfig(std::move(args));
        },
        N);
    return cls;
}

std::int64_t ErrorViewObject::count() const { return mView ? mView->tree().topLevelItemCount() : 0; }

// A file that built since: its rows are out of date.
Variant ErrorViewObject::fncClearFile(std::vector<Variant>&& args) {
    if (mView)
        mView->removeRowsOfFile(args.at(0).toQString());
    return Variant();
}

Variant ErrorViewObject::fncGoToFirstError(std::vector<Variant>&& args) {
    return Primitive::Boolean(mView && mView->goToFirstError(args.at(0).toQString()));
}

Variant ErrorViewObject::fncUpdateFontConfig(std::vector<Variant>&&) {
    updateFontConfig();
    return Variant();
}

void ErrorViewObject::updateFontConfig() {
    if (!mView)
        return;
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("error_view"));
    for (QWidget* inside : mView->findChildren<QWidget*>())
        inside->setFont(font);
}

void ErrorViewObject::performOnItemDoubleClicked(const QString& url, int line, int index) {
    runInContext(context(), [&] {
        IJEXObject::sendEvent(self(), sym(u"ItemDoubleClicked"),
                              {{sym(u"url"), Variant(Primitive::String(string_t(url)))},
                               {sym(u"line"), Variant(Primitive::Integer(line))},
                               {sym(u"index"), Variant(Primitive::Integer(index))}},
                              nullptr);
    });
}

} // namespace jex::objects::ide

#include <jexrt/widgets/code_editor/qsci_context_apis.h>

namespace jex {

QStringList QsciContextAPIs::propertyTips(const QStringList&, const QStringList&, const QString&,
                                          QsciScintilla::CallTipsStyle, QList<int>&) {
    return {};
}

QStringList QsciContextAPIs::callTips(const QStringList& context, int commas, QsciScintilla::CallTipsStyle style,
                                      QList<int>& shifts) {
    return callTips(context, context, commas, style, shifts);
}

} // namespace jex

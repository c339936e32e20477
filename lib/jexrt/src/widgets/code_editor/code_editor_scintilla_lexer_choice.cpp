// The lexer of a file that is not a script, chosen by the file name from a fixed table.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QRegularExpression>

#include <Qsci/qscilexeravs.h>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercmake.h>
#include <Qsci/qscilexercoffeescript.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerd.h>
#include <Qsci/qscilexerdiff.h>
#include <Qsci/qscilexerfortran.h>
#include <Qsci/qscilexerfortran77.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexeridl.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerlua.h>
#include <Qsci/qscilexermakefile.h>
#include <Qsci/qscilexermatlab.h>
#include <Qsci/qscilexeroctave.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerpo.h>
#include <Qsci/qscilexerpostscript.h>
#include <Qsci/qscilexerpov.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexerspice.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexertex.h>
#include <Qsci/qscilexerverilog.h>
#include <Qsci/qscilexervhdl.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qscilexeryaml.h>

namespace jex {

namespace {

template <class Lexer>
QsciLexer* make(QObject* parent) {
    return new Lexer(parent);
}

// Patterns separated by ";" (duplicates as they stand), tried in order; "*" is any run of
// characters, dots included, and the match is case-sensitive over the whole name.
const struct {
    const char* patterns;
    QsciLexer* (*create)(QObject* parent);
} kLexersByFileName[] = {
    {"*.avs;*.avsi", make<QsciLexerAVS>},
    {"*.sh;*.bsh;configure;*.ksh", make<QsciLexerBash>},
    {"*.bat;*.cmd;*.nt", make<QsciLexerBatch>},
    {"CMakeLists.txt;*.cmake;*.cmake.in;*.ctest;*.ctest.in", make<QsciLexerCMake>},
    {"*.coffee;*.coffee.md;*.litcoffee", make<QsciLexerCoffeeScript>},
    {"*.c;*.cc;*.cpp;*.cxx;*.h;*.hh;*.hpp;*.hxx;*.ipp;*.m;*.mm;*.sma", make<QsciLexerCPP>},
    {"*.jex", make<QsciLexerJEX>},
    {"*.cs", make<QsciLexerCSharp>},
    {"*.css", make<QsciLexerCSS>},
    {"*.d", make<QsciLexerD>},
    {"*.diff;*.patch", make<QsciLexerDiff>},
    {"*.f90;*.f95;*.f2k", make<QsciLexerFortran>},
    {"*.f;*.for", make<QsciLexerFortran77>},
    {"*.html;*.htm;*.asp;*.shtml;*.htd;*.jsp;*.xhtml;*.php3;*.phtml;*.php;*.htt;*.cfm;*.tpl;*.dtd;*.hta;*.vxml;"
     "*.docbook;*.mak;*.mako",
     make<QsciLexerHTML>},
    {"*.idl;*.odl", make<QsciLexerIDL>},
    {"*.java;*.jad;*.pde", make<QsciLexerJava>},
    {"*.js;*.es;*.ts", make<QsciLexerJavaScript>},
    {"*.lua", make<QsciLexerLua>},
    {"makefile;Makefile;*.mak;configure", make<QsciLexerMakefile>},
    {"*.m", make<QsciLexerMatlab>},
    {"*.m.octave", make<QsciLexerOctave>},
    {"*.dpr;*.pas;*.dfm;*.inc;*.pp;*.dpk", make<QsciLexerPascal>},
    {"*.pl;*.pm;*.pod", make<QsciLexerPerl>},
    {"*.po", make<QsciLexerPO>},
    {"*.ps", make<QsciLexerPostScript>},
    {"*.pov;*.inc", make<QsciLexerPOV>},
    {"*.properties;*.session;*.ini;*.inf;*.url;*.cfg;*.cnf;*.aut", make<QsciLexerProperties>},
    {"*.py;*.pyw", make<QsciLexerPython>},
    {"*.rb;*.rbw;*.rake;*.rjs;Rakefile", make<QsciLexerRuby>},
    {"*.scp;*.out", make<QsciLexerSpice>},
    {"*.sql", make<QsciLexerSQL>},
    {"*.tcl;*.exp", make<QsciLexerTCL>},
    {"*.tex;*.sty;*.tex;*.sty;*.aux;*.toc;*.idx;*.tex;*.tui;*.tuo;*.sty", make<QsciLexerTeX>},
    {"*.v;*.vh;*.sv;*.svh", make<QsciLexerVerilog>},
    {"*.vhd;*.vhdl", make<QsciLexerVHDL>},
    {"*.xml;*.xsl;*.svg;*.xul;*.xsd;*.dtd;*.xslt;*.axl;*.xrc;*.rdf", make<QsciLexerXML>},
    {"*.yaml;*.yml", make<QsciLexerYAML>},
};

bool matchesAny(const QString& fileName, const char* patterns) {
    for (QString pattern : QString::fromLatin1(patterns).split(QLatin1Char(';'))) {
        pattern.replace(QLatin1Char('.'), QLatin1String("\\.")).replace(QLatin1Char('*'), QLatin1String(".*"));
        const QRegularExpression expression(QLatin1Char('^') + pattern + QLatin1Char('$'));
        if (expression.match(fileName).hasMatch())
            return true;
    }
    return false;
}

} // namespace

void QCodeEditorScintilla::setLexerByFileName(const QString& fileName) {
    clearLexerApis();
    for (const auto& row : kLexersByFileName)
        if (matchesAny(fileName, row.patterns)) {
            installLexer(row.create(this));
            return;
        }
}

} // namespace jex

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
QsciLexer* makeLexer(QObject* parent) {
    return new Lexer(parent);
}

// Patterns separated by ";" (duplicates as they stand), tried in order; "*" is any run of
// characters, dots included, and the match is case-sensitive over the whole name.
const struct {
    const char* patterns;
    QsciLexer* (*create)(QObject* parent);
} kLexersByFileName[] = {
    {"*.avs;*.avsi", makeLexer<QsciLexerAVS>},
    {"*.sh;*.bsh;configure;*.ksh", makeLexer<QsciLexerBash>},
    {"*.bat;*.cmd;*.nt", makeLexer<QsciLexerBatch>},
    {"CMakeLists.txt;*.cmake;*.cmake.in;*.ctest;*.ctest.in", makeLexer<QsciLexerCMake>},
    {"*.coffee;*.coffee.md;*.litcoffee", makeLexer<QsciLexerCoffeeScript>},
    {"*.c;*.cc;*.cpp;*.cxx;*.h;*.hh;*.hpp;*.hxx;*.ipp;*.m;*.mm;*.sma", makeLexer<QsciLexerCPP>},
    {"*.jex", makeLexer<QsciLexerJEX>},
    {"*.cs", makeLexer<QsciLexerCSharp>},
    {"*.css", makeLexer<QsciLexerCSS>},
    {"*.d", makeLexer<QsciLexerD>},
    {"*.diff;*.patch", makeLexer<QsciLexerDiff>},
    {"*.f90;*.f95;*.f2k", makeLexer<QsciLexerFortran>},
    {"*.f;*.for", makeLexer<QsciLexerFortran77>},
    {"*.html;*.htm;*.asp;*.shtml;*.htd;*.jsp;*.xhtml;*.php3;*.phtml;*.php;*.htt;*.cfm;*.tpl;*.dtd;*.hta;*.vxml;"
     "*.docbook;*.mak;*.mako",
     makeLexer<QsciLexerHTML>},
    {"*.idl;*.odl", makeLexer<QsciLexerIDL>},
    {"*.java;*.jad;*.pde", makeLexer<QsciLexerJava>},
    {"*.js;*.es;*.ts", makeLexer<QsciLexerJavaScript>},
    {"*.lua", makeLexer<QsciLexerLua>},
    {"makefile;Makefile;*.mak;configure", makeLexer<QsciLexerMakefile>},
    {"*.m", makeLexer<QsciLexerMatlab>},
    {"*.m.octave", makeLexer<QsciLexerOctave>},
    {"*.dpr;*.pas;*.dfm;*.inc;*.pp;*.dpk", makeLexer<QsciLexerPascal>},
    {"*.pl;*.pm;*.pod", makeLexer<QsciLexerPerl>},
    {"*.po", makeLexer<QsciLexerPO>},
    {"*.ps", makeLexer<QsciLexerPostScript>},
    {"*.pov;*.inc", makeLexer<QsciLexerPOV>},
    {"*.properties;*.session;*.ini;*.inf;*.url;*.cfg;*.cnf;*.aut", makeLexer<QsciLexerProperties>},
    {"*.py;*.pyw", makeLexer<QsciLexerPython>},
    {"*.rb;*.rbw;*.rake;*.rjs;Rakefile", makeLexer<QsciLexerRuby>},
    {"*.scp;*.out", makeLexer<QsciLexerSpice>},
    {"*.sql", makeLexer<QsciLexerSQL>},
    {"*.tcl;*.exp", makeLexer<QsciLexerTCL>},
    {"*.tex;*.sty;*.tex;*.sty;*.aux;*.toc;*.idx;*.tex;*.tui;*.tuo;*.sty", makeLexer<QsciLexerTeX>},
    {"*.v;*.vh;*.sv;*.svh", makeLexer<QsciLexerVerilog>},
    {"*.vhd;*.vhdl", makeLexer<QsciLexerVHDL>},
    {"*.xml;*.xsl;*.svg;*.xul;*.xsd;*.dtd;*.xslt;*.axl;*.xrc;*.rdf", makeLexer<QsciLexerXML>},
    {"*.yaml;*.yml", makeLexer<QsciLexerYAML>},
};

bool fileNameMatchesAny(const QString& fileName, const char* patterns) {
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
        if (fileNameMatchesAny(fileName, row.patterns)) {
            installLexer(row.create(this));
            return;
        }
}

} // namespace jex

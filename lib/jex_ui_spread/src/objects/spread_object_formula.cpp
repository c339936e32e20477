// How input becomes a formula, an error, rich text or a value; the queue of cells whose value
// may have changed; and the run that evaluates them in dependency order at the next sync pass.
// A formula is the script text its translation gives, compiled once per text and run with this
// object as the target, so that its calls are this object's own methods.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/exceptions/spread_formula_errors.h>
#include <jex_ui_spread/extras/spread_formula_cache.h>
#include <jex_ui_spread/extras/spread_formula_node.h>
#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <jexrt/interfaces/event_series.h>
#include <jexrt/interfaces/listed_event.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/compile_option.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/held_run.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/vm/run_frame.h>
#include <jexrt/vm/stack_frame.h>

#include <QDomDocument>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <memory>
#include <utility>

namespace jex::objects::spread {
namespace {

// The names of a changed cell's event, made once: a recalculation sends one per changed cell,
// and each written value one. The arguments are the cell's, 1-based.
struct CellEventNames {
    const symbol_t change{string_t(u"Change")};
    const symbol_t column{string_t(u"column")};
    const symbol_t row{string_t(u"row")};
};

const CellEventNames& cellEventNames() {
    static const CellEventNames names;
    return names;
}

// Made in place, in the order and bucket count a list of the two would give: a list would
// copy each name and value once more.
IJEXObject::EventArguments cellArguments(const SpreadIndex& index) {
    IJEXObject::EventArguments arguments(2);
    const CellEventNames& names = cellEventNames();
    arguments.emplace(names.column, Variant(Primitive::Integer(index.column())));
    arguments.emplace(names.row, Variant(Primitive::Integer(index.row())));
    return arguments;
}

IJEXObject::EventArguments countArguments(std::int64_t count) {
    static const symbol_t cellCount(string_t(u"cellCount"));
    return {{cellCount, Variant(Primitive::Integer(count))}};
}

const qname_t& errnoKey() {
    static const qname_t key = qname_t::fromStringLiteral(u"spread.errno", 12);
    return key;
}

// The error type a failed formula leaves: the worksheet error it raised, else "#FUNCTION!".

// A formula's script compiled as the sheet runs it: under the actor's source URL with the
// fragment "spread", as UTF-8 text, keeping its expression's value.
std::shared_ptr<vm::Executable> compileFormulaScript(ActorContext& context, const string_t& script) {
    QUrl url = context.getSourceURL();
    url.setFragment(QStringLiteral("spread"));
    return context.engine().compile(binary_t::fromString(script), url, string_t(u"UTF-8"), string_t(),
                                    CompileOption::FixedEncoding | CompileOption::Evaluation);
}

} // namespace

constants::ErrorType SpreadObject::formulaFailureType(const jex_exception& e) {
    const auto& extras = e.info()->extraInfo();
    const auto found = extras.find(errnoKey());
    if (found == extras.end())
        return constants::ERROR_FUNCTION;
    if (const auto* type = std::any_cast<std::int64_t>(&found->second))
        return static_cast<constants::ErrorType>(*type & 0xff);
    return constants::ERROR_FUNCTION;
}

Variant SpreadObject::spreadError(ActorContext& context, constants::ErrorType type) {
    const Class& cls = context.classManager().get(SpreadErrorObject::spec());
    Reference::Local<IJEXObject> made = cls.instantiation({}, symbol_t(), symbol_t(), true);
    auto* error = dynamic_cast<SpreadErrorObject*>(made.get());
    JEX_ASSERT(error);
    error->setErrorType(type);
    return Variant(std::move(made));
}

bool SpreadObject::isHtml(const QString& text) {
    // A tag needs a '<' with a '>' after the character that follows it: most values written
    // (numbers, words) have none, and the expression is not run for them.
    const int open = text.indexOf(u'<');
    if (open < 0 || text.indexOf(u'>', open + 2) < 0)
        return false;
    static const QRegularExpression tag(QStringLiteral("<[^<>]+>"));
    static const QRegularExpression opens(QStringLiteral("^\\s*<"));
    static const QRegularExpression closes(QStringLiteral(">\\s*$"));
    if (!tag.match(text).hasMatch())
        return false;
    const QString document = opens.match(text).hasMatch() && closes.match(text).hasMatch()
                                 ? text
                                 : QStringLiteral("<div>") + text + QStringLiteral("</div>");
    QDomDocument parsed;
    return parsed.setContent(document);
}

bool SpreadObject::setFormulaOrValue(std::int64_t row, std::int64_t column, const Primitive& value,
                                     bool recordEditChange, std::int64_t pushType, bool convertText) {
    if (row < 0 || row >= maxRows() || column < 0 || column >= maxColumns())
        return false;
    mSheet.undoBuffer().pushCellValue(pushType, mSheet, row, column);
    if (lastSortIndex() == column)
        clearLastSort(pushType);
    // A number's or a truth value's text is never a formula, an error's name or rich text: the
    // text is made for other values only.
    const bool plain = value.isInteger() || value.isNumber() || value.isBoolean();
    const string_t text = plain ? string_t() : value.toString();
    SpreadCell* target = mSheet.cell(row, column);
    if (!target)
        return false;
    mSheet.invalidateCellContentSize(row, column);
    mSheet.invalidateAutoMergeCache(row, column);
    const SpreadIndex index(row + 1, column + 1);
    const std::int64_t errorType = plain ? std::int64_t(constants::ERROR_NONE) : SpreadCell::errorTypeFromName(text);
    bool result = false;
    if (!plain && text.q_str().startsWith(u'=') && allowUserFormulas()) {
        const constants::ErrorType formerError = target->errorType();
        const Primitive formerValue = target->value();
        result = setFormula(row, column, text, true);
        // A refused formula holds its error at once, which is its cell's change; a valid one
        // changes the cell when it is computed.
        const SpreadCell* now = std::as_const(mSheet).cellRef(row, column);
        if (now && now->refusedFormula())
            result = now->errorType() != formerError || now->value() != formerValue;
        else if (autoCalc())
            result = false;
        else
            updateFormulaValue(row, column, false);
        raiseEvent(u"UserFormulaEntered", cellArguments(index));
        if (result)
            raiseCellChange(index);
    } else if (errorType != constants::ERROR_NONE) {
        setFormula(row, column, string_t(), false);
        if (SpreadCell* cell = mSheet.cell(row, column))
            cell->setErrorType(errorType);
    } else if (!plain && isHtml(text.q_str())) {
        target->setHtml(text);
    } else {
        Primitive stored = value;
        if (convertText && (value.isString() || value.isNativeString())) {
            if (string_t::equals_nocase(text, string_t(u"true")))
                stored = Primitive::Boolean(true);
            else if (string_t::equals_nocase(text, string_t(u"false")))
                stored = Primitive::Boolean(false);
            else
                stored = SpreadCell::primitive(text, maxTwoDigitYear(), constants::NUMBERTYPE_AUTO, false);
        }
        Log::v(LogType::ClsLib, [&stored](QTextStream& s) {
            s << "SpreadObject::setFormulaOrValue setValue=" << stored.toString().q_str();
        });
        // As for a formula's result, another type is a change: 2 and TRUE compare equal. Two
        // integers (most written values) compare in place.
        const Primitive& held = target->value();
        result = held.type() != stored.type() ||
                 (stored.isInteger() ? held.getInteger() != stored.getInteger() : held != stored);
        // A cell without a formula has none to clear, and the invalidations above stand.
        SpreadCell* cell = target;
        if (!target->formula().empty()) {
            setFormula(row, column, string_t(), false);
            cell = mSheet.cell(row, column);
        }
        if (cell) {
            cell->clearHtml();
            cell->setValue(std::move(stored));
        }
        if (result)
            raiseCellChange(index);
    }
    if (autoCalc())
        updateDependencyStore(index);
    if (recordEditChange)
        mEditChangeMade = result;
    regSyncUpdate();
    return result;
}

bool SpreadObject::setFormula(std::int64_t row, std::int64_t column, const string_t& text, bool reportInvalid) {
    bool invalid = false;
    const bool changed = mSheet.setFormula(row, column, text, [&invalid] { invalid = true; });
    if (changed)
        regSyncUpdate();
    if (invalid) {
        if (!reportInvalid) {
            // The refused cell holds its error at once: the cells that read it take it up,
            // whether the refusal is raised or not.
            updateDependency(row, column, false);
            // A formula refused only for the tokens after its end was once computed without
            // them: a script that sets one goes on, told by the refusal's W line.
            QString formula = text.q_str();
            if (formula.startsWith(u'='))
                formula.remove(0, 1);
            if (!SpreadFormula::refusedPastItsEnd(formula, referenceStyle() == constants::REFERENCESTYLE_A1))
                throw exceptions::UI::Spread::Arithmetic_SpreadFormulaInvalid();
            return changed;
        }
        raiseEvent(u"OperationError", [&] {
            IJEXObject::EventArguments arguments = cellArguments(SpreadIndex(row + 1, column + 1));
            arguments.emplace(symbol_t(string_t(u"reason")),
                              Variant(Primitive::Integer(constants::OPERATIONERROR_INPUTINVALID)));
            return arguments;
        }());
    }
    return changed;
}

bool SpreadObject::updateFormulaValue(std::int64_t row, std::int64_t column, bool notify,
                                      constants::ErrorType forced) {
    const SpreadCell* found = std::as_const(mSheet).cellRef(row, column);
    if (!found)
        return false;
    const bool refused = found->refusedFormula();
    if (forced == constants::ERROR_NONE && !refused && found->script(*mReferenceFunctions).empty())
        return false;
    mUpdatingCellIndex = SpreadIndex(row + 1, column + 1);
    bool changed = false;
    // The error the formula ends in (none when it stored its value).
    const auto run = [&]() -> constants::ErrorType {
        try {
            const string_t& script = found->script(*mReferenceFunctions);
            Engine& engine = context().engine();
            SpreadFormulaCache::Unit unit = mFormulaCache->find(script);
            if (!unit)
                unit = mFormulaCache->put(script, compileFormulaScript(context(), script));
            const std::shared_ptr<const vm::Executable> executable = std::move(unit);
            const namespace_t ns = engine.getSourceNamespace();
            const vm::RunFrame running(context(), vm::StackFrame::Mode::Formula, executable,
                                       compiler::jex5::code_section_id_t(0), Reference::Local<IJEXObject>(self()),
                                       ns);
            vm::StackFrame& frame = *running;
            static const string_t caption(u"<spread>");
            frame.setCaption(caption);
            engine.execute(frame);
            // A range the formula gives stands for one cell, whose error is the formula's.
            const Variant result = SpreadRangeObject::singleOperand(Variant(frame.result()));
            if (const constants::ErrorType carried = SpreadErrorObject::carriedError(result))
                return carried;
            Primitive value = result.toPrimitive();
            if (value.isVoid() || value.isNull())
                value = Primitive::Integer(0);
            // An operator's overflow (1E308*10) or a literal past the range (1E309) gives no
            // number a cell can hold or a reader can use: the worksheet's number error.
            if (value.type() == Primitive::Type::Number && !std::isfinite(value.getNumber()))
                return constants::ERROR_NUM;
            // The script may have changed the sheet's storage: address the cell again.
            if (SpreadCell* cell = mSheet.cell(row, column)) {
                changed = cell->isError() || cell->value().type() != value.type() || cell->value() != value;
                cell->setValue(std::move(value));
            }
            return constants::ERROR_NONE;
        } catch (const jex_exception& e) {
            return formulaFailureType(e);
        } catch (...) {
            return constants::ERROR_FUNCTION;
        }
    };
    // A refused formula is never run: its cell holds the refusal's error, whatever a restored
    // record or a script put there since.
    const constants::ErrorType errorType = forced != constants::ERROR_NONE ? forced
                                           : refused                      ? SpreadCell::REFUSED_FORMULA_ERROR
                                                                          : run();
    if (errorType != constants::ERROR_NONE) {
        if (SpreadCell* cell = mSheet.cell(row, column)) {
            changed = changed || cell->errorType() != errorType;
            cell->setErrorType(errorType);
        }
    }
    if (notify && changed) {
        if (mCollectingChanges)
            mPassChanges.push_back(mUpdatingCellIndex);
        else
            raiseCellChange(mUpdatingCellIndex);
    }
    mSheet.invalidateAutoMergeCache(row, column);
    regSyncUpdate();
    return forced == constants::ERROR_NONE && !refused;
}

void SpreadObject::updateDependency(std::int64_t row, std::int64_t column, bool force) {
    if (!force && !autoCalc())
        return;
    updateDependencyStore(SpreadIndex(row + 1, column + 1));
}

void SpreadObject::updateDependency(const SpreadRange& range, bool force) {
    if (!force && !autoCalc())
        return;
    const SpreadRange area = mSheet.loopRange(range);
    if (area.row1() < 1 || area.column1() < 1 || area.row2() < area.row1() || area.column2() < area.column1())
        return;
    registerRecalculation();
    // Only a made cell can compute or feed a formula: the walk costs what the range holds.
    const std::vector<SpreadRange> wide = mSheet.wideReferencesMeeting(area);
    mSheet.eachStoredCell(area, [&](const SpreadIndex& index, const SpreadCell& cell) {
        if (feedsRecalculation(cell) ||
            std::any_of(wide.begin(), wide.end(), [&index](const SpreadRange& covered) { return covered.contain(index); }))
            mRecalcQueue.insert(index);
    });
}

void SpreadObject::updateDependency(const std::set<SpreadIndex>& cells, bool force) {
    if (!force && !autoCalc())
        return;
    for (const SpreadIndex& index : cells)
        updateDependencyStore(index);
}

void SpreadObject::registerRecalculation() {
    // A run under way takes the cells queued meanwhile in its further pass.
    if (!mSyncRecalc && !mRecalcRunning) {
        mSyncRecalc = true;
        regSync();
    }
}

bool SpreadObject::feedsRecalculation(const SpreadCell& cell) const {
    // A cell without links (most written values) has no formula and no dependants of its own.
    return cell.links() &&
           (!cell.script(*mReferenceFunctions).empty() || !cell.affectTo().empty() || cell.refusedFormula());
}

void SpreadObject::updateDependencyStore(const SpreadIndex& index) {
    registerRecalculation();
    const SpreadCell* found = mSheet.storedCell(index.row() - 1, index.column() - 1);
    if (found && (feedsRecalculation(*found) || mSheet.hasWideDependent(index)))
        mRecalcQueue.insert(index);
}

void SpreadObject::updateDependencyExec() {
    mSyncRecalc = false;
    if (mRecalcRunning)
        return;
    mRecalcRunning = true;
    struct RunningReset {
        bool& running;
        ~RunningReset() { running = false; }
    } reset{mRecalcRunning};
    // One run's busy status, input guard and object sync for every formula and handler of the
    // passes, instead of one each.
    const HeldRun held(context().engine());
    // Cells that "Change" handlers queue during the first pass get one further pass; what the
    // further pass queues waits for the next queuing, so a handler cannot keep the run going.
    for (int pass = 0; pass < 2 && !mRecalcQueue.empty(); ++pass) {
        // The pass's storage goes with it, so a sheet between runs holds none: kept, it would
        // hold 2 MiB at 100,000 queued cells to save a few regrowths a run.
        SpreadRecalcQueue queued;
        queued.swap(mRecalcQueue);
        raiseEvent(u"BeforeCalc", countArguments(std::int64_t(queued.size())));
        std::int64_t count = 0;
        mCollectingChanges = true;
        {
            struct CollectingReset {
                bool& collecting;
                ~CollectingReset() { collecting = false; }
            } collectingReset{mCollectingChanges};
            mSheet.updateDependency(queued.cells(), [this, &count](const SpreadIndex& index,
                                                               SpreadSheet::UpdateDependencyCallbackStatus status) {
                    if (status == SpreadSheet::CircularReference) {
                        // Reported before anything is evaluated: what its handler evaluates
                        // reports its change at once, as outside a pass.
                        mCollectingChanges = false;
                        raiseEvent(u"CircularFormula", cellArguments(index));
                        mCollectingChanges = true;
                        return;
                    }
                    // A circle's cells take its error; every other formula is computed.
                    if (status == SpreadSheet::InCircle) {
                        updateFormulaValue(index.row() - 1, index.column() - 1, true,
                                           SpreadCell::CIRCULAR_FORMULA_ERROR);
                        return;
                    }
                    if (updateFormulaValue(index.row() - 1, index.column() - 1, true))
                        ++count;
                });
        }
        raisePassChanges();
        raiseEvent(u"AfterCalc", countArguments(count));
    }
}

void SpreadObject::calculateNow() {
    if (!mSyncRecalc)
        return;
    updateDependencyExec();
    regSyncUpdate();
}

void SpreadObject::raisePassChanges() {
    // Emptied on every way out, a handler's error included; the room stays for the next pass.
    struct ChangesReset {
        std::vector<SpreadIndex>& changes;
        ~ChangesReset() { changes.clear(); }
    } reset{mPassChanges};
    if (mPassChanges.empty())
        return;
    // Nothing runs between sends that nothing hears, so when the first would reach no handler,
    // log or hook, none of the others would and no event is made.
    const CellEventNames& names = cellEventNames();
    EventSeries changes(Reference::Local<IJEXObject>(self()), names.change);
    if (!changes.heard())
        return;
    // By index: a handler may evaluate a cell directly, which sends its own event at once.
    ObjectManager& objects = context().objectManager();
    for (std::size_t i = 0; i < mPassChanges.size(); ++i) {
        const SpreadIndex& index = mPassChanges[i];
        changes.send({{names.row, Variant(Primitive::Integer(index.row()))},
                      {names.column, Variant(Primitive::Integer(index.column()))}});
        // Sent between evaluations, each event object was released at the next formula's safe
        // points; a run of sends has none, so the recent objects are released here, or every
        // event of the pass would stay until the next collection.
        if (objects.safePointWorkWaits())
            objects.fastGC(true);
    }
}

void SpreadObject::raiseCellChange(const SpreadIndex& index) {
    const CellEventNames& names = cellEventNames();
    if (raiseIsKnownUnheard(names.change))
        return;
    // Listed in the order the argument map of the other raises of "Change" gives them (as a
    // recalculation's are), so that the actor's spare event serves those raises and these alike.
    // A live object's manager exists: its reference needs no check of it.
    sendListedEvent(LocalReference(handleId(), nullptr), names.change,
                    {{names.row, Variant(Primitive::Integer(index.row()))},
                     {names.column, Variant(Primitive::Integer(index.column()))}});
}

// Only tested: tokenized and parsed in A1 style from A1, translated and compiled; no sheet is
// touched and the code is dropped.
Variant SpreadObject::fncIsFormulaValid(ActorContext& context, std::vector<Variant>&& args) {
    QString text = std::move(args[0]).toString().q_str();
    if (text.startsWith(u'='))
        text.remove(0, 1);
    auto tokens = std::make_shared<SpreadFormulaTokenizer>();
    SpreadFormula formula;
    if (!tokens->tokenize(text, true) || !formula.parse(tokens, 1, 1, true))
        return Variant(Primitive::Boolean(false));
    try {
        const string_t script(formula.toStatement(SpreadReferenceFunctions::of(context)));
        compileFormulaScript(context, script);
        return Variant(Primitive::Boolean(true));
    } catch (const jex_exception& e) {
        if (e.info()->extraInfo().count(errnoKey()))
            return Variant(Primitive::Boolean(false));
    } catch (...) {
    }
    Log::e(LogType::ClsLib, [&text](QTextStream& s) { s << "Spread.isFormulaValid(" << text << "): catch extra error"; });
    return Variant(Primitive::Boolean(false));
}

} // namespace jex::objects::spread

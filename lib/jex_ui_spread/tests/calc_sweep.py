#!/usr/bin/python3
"""The sheet beside LibreOffice Calc on generated cases, from a fixed seed.

  calc_sweep.py write SEED COUNT BOOK   writes the workbook: the sheet "formats" holds COUNT
                                        values, each under a generated number format; the
                                        sheet "formulas" a small grid of numbers, texts,
                                        blanks, truth values and errors (A1:E6), COUNT
                                        generated formulas over it in column G, every
                                        expression inside them, once each, in column I, and
                                        COUNT / 5 array formulas over a grid of numbers (M1:P6)
                                        in column K; prints the counts
                                        of formulas, of expressions and of array formulas
  calc_sweep.py compare SEED COUNT CALC_FORMATS CALC_FORMULAS OURS_FORMATS OURS_FORMULAS OURS_PARTS OURS_ARRAYS
                                        compares Calc's CSV of each sheet (cells as shown)
                                        with our texts and values, one a line; traces each
                                        formula that differs to the innermost expression that
                                        differs while its operands agree; prints every
                                        difference and the counts, and exits 1 when a
                                        difference is not one the sheet makes on purpose

The formula cells carry a scientific format of 15 digits, so that Calc shows each number whole
and no formula result takes a format of its own (a date, a percent, a truth value).
"""

import csv
import decimal
import math
import random
import re
import sys

GRID_COLUMNS = 'ABCDE'
GRID_ROWS = 6
FORMULA_COLUMN = 7
PARTS_COLUMN = 9
ARRAY_COLUMN = 11
SCIENTIFIC = '0.00000000000000E+000'

# The grid the formulas read: numbers, number text, other text, blanks, truth values and error
# values (openpyxl writes '#N/A' and '#DIV/0!' as errors).
GRID = [
    [1, 2.5, -3, 0, 'abc'],
    ['12', None, True, 1000000, 0.125],
    [-0.5, 'x y', False, '#N/A', 7],
    [None, 3, 'z', -12.75, '#DIV/0!'],
    [45356.75, 'Abc', 100, None, 2],
    [0.1, -1E-3, 'q', 42, 9.5],
]


def grid_value(column, row):
    """A cell of the grid; the cells beside it are empty."""
    return GRID[row][column] if row < GRID_ROWS and column < len(GRID_COLUMNS) else None


# ---------------------------------------------------------------------------------------------
# Number formats

def literal(r):
    return r.choice(['"$"', '" kg"', '\\-', ' ', '"x"', '\\€', '_)', '_(', '"("', '")"', '\\ ', '"N="'])


def number_section(r):
    whole = r.choice(['0', '#', '#,##0', '#,###', '00000', '?', '#0', '0,000', '###,##0', '##'])
    fraction = ''
    if r.random() < 0.7:
        fraction = '.' + ''.join(r.choice('0#?') for _ in range(r.randint(1, 4)))
    code = whole + fraction
    if r.random() < 0.15:
        code += r.choice([',', ',,'])
    if r.random() < 0.15:
        code += '%'
    if r.random() < 0.3:
        code = literal(r) + code
    if r.random() < 0.3:
        code = code + literal(r)
    if r.random() < 0.1:
        code = r.choice(['[$€-407] ', '[$$-409]', '[$£-809]', '[$-409]']) + code
    if r.random() < 0.08:
        code = code + r.choice([' [$€-407]', ' [$£-809]'])
    return code


def scientific_section(r):
    mantissa = r.choice(['0.00', '0.0', '##0.0', '##0.00', '#.###', '0', '0.000', '#0.0', '###.##'])
    return mantissa + r.choice(['E+', 'E-', 'e+']) + r.choice(['00', '0', '000'])


def fraction_section(r):
    if r.random() < 0.5:
        # A fixed denominator.
        return r.choice(['# ?/', '0 ?/', '?/', '# ??/', '#/', '0 ??/']) + r.choice(['2', '4', '8', '16', '10', '100', '3', '32'])
    return r.choice(['# ?/?', '# ??/??', '?/?', '# ???/???', '0 ?/?', '??/??', '# ?/???', '0 ??/?'])


# Excel's accounting and comma styles and their kin, whose zero section writes a dash.
ACCOUNTING = [
    '_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_)', '_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_)',
    '_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_)', '_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_)',
    '_("$"* #,##0.00_);_("$"* \\(#,##0.00\\);_("$"* "-"??_);_(@_)', '_-* #,##0.00 \u20ac_-;-* #,##0.00 \u20ac_-;_-* "-"?? \u20ac_-;_-@_-',
    '_-[$\u20ac-407]* #,##0.00_-;-[$\u20ac-407]* #,##0.00_-;_-[$\u20ac-407]* "-"??_-;_-@_-', '#,##0.00_);(#,##0.00);"-"??_)',
    '0.00;-0.00;"-"??', '??.??', '#,##0.??', '?,???.?',
]


DATE_PARTS = ['yyyy', 'yy', 'm', 'mm', 'mmm', 'mmmm', 'd', 'dd', 'ddd', 'dddd']
TIME_PARTS = ['h', 'hh']


def date_section(r):
    shape = r.randint(0, 5)
    if shape == 0:
        parts = r.sample(['yyyy', 'mm', 'dd'], 3)
        return r.choice(['-', '/', '.']).join(parts)
    if shape == 1:
        return r.choice(['d mmm yyyy', 'mmmm d, yyyy', 'dddd', 'ddd d mmm', 'mmm yy', 'yyyy', 'd/m/yy', 'mmmmm'])
    if shape == 2:
        time = r.choice(TIME_PARTS) + ':mm' + r.choice(['', ':ss', ':ss.0', ':ss.00', ':ss.000'])
        return time + r.choice(['', ' AM/PM', ' A/P', ' am/pm'])
    if shape == 3:
        return r.choice(['[h]', '[hh]', '[h]:mm', '[hh]:mm:ss', '[h]:mm:ss.0', '[m]', '[mm]:ss', '[m]:ss.00',
                         '[s]', '[ss]', '[h]:mm:ss.000'])
    if shape == 4:
        return r.choice(['mm:ss', 'mm:ss.0', 'mm:ss.00', 'ss.000', 'hh:mm:ss.000'])
    return r.choice(['yyyy-mm-dd hh:mm', 'dd/mm/yyyy hh:mm:ss', 'm/d/yy h:mm AM/PM', 'yyyy-mm-dd"T"hh:mm:ss'])


def text_section(r):
    return r.choice(['@', '"pre "@', '@" post"', '"["@"]"', '@'])


def colour(r):
    return r.choice(['[Red]', '[Blue]', '[Green]', '[Color10]', '[Black]', '[Magenta]'])


def one_section(r, kind):
    if kind == 'number':
        return number_section(r)
    if kind == 'scientific':
        return scientific_section(r)
    if kind == 'fraction':
        return fraction_section(r)
    return date_section(r)


def format_code(r):
    kind = r.choice(['number', 'number', 'number', 'scientific', 'fraction', 'fraction', 'date', 'date', 'sections',
                     'conditions', 'general', 'text', 'accounting'])
    if kind == 'accounting':
        return r.choice(ACCOUNTING)
    if kind == 'general':
        return r.choice(['General', '0;-0;"zero";@', 'General;-General', '[Red]General'])
    if kind == 'text':
        return r.choice(['0.00;-0.00;0.00;', '0;0;0;']) + text_section(r)
    if kind == 'sections':
        inner = r.choice(['number', 'number', 'scientific', 'fraction'])
        count = r.randint(2, 4)
        sections = [one_section(r, inner) for _ in range(min(count, 3))]
        if r.random() < 0.5:
            sections[1] = colour(r) + r.choice(['', '-', '(']) + sections[1] + (')' if '(' in sections[1][:8] else '')
        if r.random() < 0.3:
            sections[0] = colour(r) + sections[0]
        if count == 4:
            sections.append(text_section(r))
        return ';'.join(sections)
    if kind == 'conditions':
        first = r.choice(['[>100]', '[>=0]', '[<0]', '[=0]', '[<=-5]', '[>0.5]'])
        second = r.choice(['[<-100]', '[<0]', '', '[>=10]'])
        code = first + one_section(r, 'number') + ';' + second + one_section(r, 'number')
        if r.random() < 0.5:
            code += ';' + one_section(r, 'number')
        return code
    return one_section(r, kind)


def format_value(r, code):
    """A value for the code: mostly numbers of every size, some texts and truth values."""
    pick = r.random()
    if pick < 0.05:
        return r.choice(['abc', 'x y', '12', 'Text'])
    if pick < 0.07:
        return r.choice([True, False])
    family = r.randint(0, 11)
    if family == 0 or ('"-"' in code and r.random() < 0.4):
        return 0
    if family == 1:
        return r.randint(-20, 20)
    if family == 2:
        return round(r.uniform(-1000, 1000), r.randint(0, 6))
    if family == 3:
        return r.choice([1E15, 1.5E20, -2.5E17, 123456789012345, 9.99E307, 1E100])
    if family == 4:
        # Calc does not come back from a fraction of 1E-300.
        tiny = r.choice([1E-7, 3.2E-12, -4.5E-5, 1E-300, 0.000123, 5E-10])
        return 1E-9 if tiny == 1E-300 and '/' in code else tiny
    if family == 5:
        return round(r.uniform(-60000, 0), r.randint(0, 5))  # before 1900
    if family == 6:
        return round(r.uniform(1, 61), r.randint(0, 5))  # the first days of 1900
    if family == 7:
        return round(r.uniform(30000, 50000), r.randint(0, 8))
    if family == 8:
        return r.choice([0.5, 1.5, 2.5, -2.5, 0.125, 1.005, 2.675, 0.045, 99.95, 0.9999999, 12.5])
    if family == 9:
        return round(r.uniform(0, 1), r.randint(1, 9))  # times of day
    if family == 10:
        return round(r.uniform(-10, 10), r.randint(0, 3))
    return r.choice([1234567.891, -1234567.891, 1000, -1000, 1E6, 999.9995, 0.3333333333333333])


def format_cases(seed, count):
    r = random.Random(seed)
    cases = []
    for _ in range(count):
        code = format_code(r)
        cases.append((code, format_value(r, code)))
    return cases


# ---------------------------------------------------------------------------------------------
# Formulas

NUMBERS = ['0', '1', '2', '3', '0.5', '2.5', '10', '100', '1E3', '1.5E+2', '7', '0.1', '4']
TEXTS = ['"a"', '"abc"', '"12"', '""', '"-3"', '"x y"', '"2.5"', '"Abc"']
ERRORS = ['#N/A', '#DIV/0!', '#VALUE!']

# Functions the sheet and Calc share: name, how many arguments, and the kind of each
# ('x' any value, 'r' a range or value, 'n' a small count, 'k' a printable character's code).
FUNCTIONS = [
    ('SUM', 'r+'), ('AVERAGE', 'r+'), ('MIN', 'r+'), ('MAX', 'r+'), ('COUNT', 'r+'), ('COUNTA', 'r+'),
    ('PRODUCT', 'r+'), ('SUMSQ', 'r+'), ('MEDIAN', 'r+'),
    ('ABS', 'x'), ('INT', 'x'), ('SIGN', 'x'), ('SQRT', 'x'), ('LN', 'x'), ('LOG10', 'x'), ('EXP', 'x'),
    ('ROUND', 'xn'), ('ROUNDUP', 'xn'), ('ROUNDDOWN', 'xn'), ('TRUNC', 'x'), ('MOD', 'xx'), ('POWER', 'xx'),
    ('EVEN', 'x'), ('ODD', 'x'), ('FACT', 'n'), ('PI', ''), ('DEGREES', 'x'), ('RADIANS', 'x'),
    ('COS', 'x'), ('SIN', 'x'), ('ATAN2', 'xx'), ('COMBIN', 'xn'), ('PERMUT', 'xn'),
    ('IF', 'xxx'), ('IF', 'xx'), ('AND', 'x+'), ('OR', 'x+'), ('NOT', 'x'),
    ('LEN', 'x'), ('LEFT', 'xn'), ('RIGHT', 'xn'), ('MID', 'xnn'), ('UPPER', 'x'), ('LOWER', 'x'),
    ('TRIM', 'x'), ('PROPER', 'x'), ('REPT', 'xn'), ('EXACT', 'xx'), ('CONCATENATE', 'x+'),
    ('FIND', 'xx'), ('SUBSTITUTE', 'xxx'), ('REPLACE', 'xnnx'), ('CHAR', 'k'), ('CODE', 'x'),
    ('ISNUMBER', 'x'), ('ISTEXT', 'x'), ('ISBLANK', 'x'), ('ISNONTEXT', 'x'), ('ISEVEN', 'x'), ('ISODD', 'x'),
    ('COUNTIF', 'rc'), ('SUMIF', 'rc'),
    ('DATE', 'nnn'), ('YEAR', 'x'), ('MONTH', 'x'), ('DAY', 'x'), ('HOUR', 'x'), ('MINUTE', 'x'),
    ('SECOND', 'x'), ('TIME', 'nnn'), ('WEEKDAY', 'x'),
]

CRITERIA = ['">1"', '"<0"', '"a*"', '"abc"', '2.5', '"<>0"', '">=1000"', '"=12"']


def cell_name(r):
    column = r.randrange(len(GRID_COLUMNS))
    row = r.randrange(GRID_ROWS)
    name = GRID_COLUMNS[column] + str(row + 1)
    return ('$' + name if r.random() < 0.1 else name), (column, row)


def range_name(r):
    c1, c2 = sorted(r.randrange(len(GRID_COLUMNS)) for _ in range(2))
    r1, r2 = sorted(r.randrange(GRID_ROWS) for _ in range(2))
    return '%s%d:%s%d' % (GRID_COLUMNS[c1], r1 + 1, GRID_COLUMNS[c2], r2 + 1)


def operand_range(r):
    """A range where a formula wants one value: one cell, a column or a row of the grid (or a
    column far past it, which meets the formula's row), or a block."""
    column = r.choice(GRID_COLUMNS)
    row = r.randrange(GRID_ROWS) + 1
    return r.choice(['%s%d:%s%d' % (column, row, column, row), '%s1:%s%d' % (column, column, GRID_ROWS),
                     '%s1:%s3000' % (column, column), 'A%d:E%d' % (row, row), range_name(r)])


class FormulaWriter:
    def __init__(self, r):
        self.r = r

    def atom(self):
        r = self.r
        pick = r.random()
        if pick < 0.06:
            return operand_range(r)
        if pick < 0.35:
            return cell_name(r)[0]
        if pick < 0.65:
            return r.choice(NUMBERS)
        if pick < 0.85:
            return r.choice(TEXTS)
        if pick < 0.95:
            return r.choice(['TRUE', 'FALSE'])
        return r.choice(ERRORS)

    def argument(self, kind, depth):
        r = self.r
        if kind == 'r':
            return range_name(r) if r.random() < 0.6 else self.expression(depth)
        if kind == 'n':
            return r.choice(['0', '1', '2', '3', '5', '-1', '2.7']) if r.random() < 0.7 else self.expression(depth)
        if kind == 'c':
            return r.choice(CRITERIA)
        if kind == 'k':
            return r.choice(['65', '97', '48', '90', '122.5', '33'])
        return self.expression(depth)

    def call(self, depth):
        r = self.r
        name, kinds = r.choice(FUNCTIONS)
        if kinds.endswith('+'):
            kinds = kinds[0] * r.randint(1, 3)
        if name in ('COUNTIF', 'SUMIF'):
            return '%s(%s,%s)' % (name, range_name(r), r.choice(CRITERIA))
        return '%s(%s)' % (name, ','.join(self.argument(k, depth - 1) for k in kinds))

    def expression(self, depth):
        r = self.r
        if depth <= 0 or r.random() < 0.3:
            return self.atom()
        pick = r.random()
        if pick < 0.4:
            op = r.choice(['+', '-', '*', '/', '^', '&', '=', '<>', '<', '>', '<=', '>=', '+', '-', '*'])
            return self.expression(depth - 1) + op + self.expression(depth - 1)
        if pick < 0.5:
            return r.choice(['-', '+', '--']) + self.expression(depth - 1)
        if pick < 0.55:
            return self.expression(depth - 1) + '%'
        if pick < 0.65:
            return '(' + self.expression(depth - 1) + ')'
        return self.call(depth)


def formula_cases(seed, count):
    r = random.Random(seed + 1)
    writer = FormulaWriter(r)
    return ['=' + writer.expression(r.randint(1, 4)) for _ in range(count)]


# Array formulas over blocks of a grid of numbers beside the first (M1:P6), with one error
# value: operators, comparisons and IF element by element, ending in an aggregate or in the
# block's first element. Their values are numbers, so that what they show is what array
# formulas do, not how either program reads other kinds.
ARRAY_GRID_COLUMNS = 'MNOP'
ARRAY_GRID = [
    [1, 2.5, -3, 0],
    [12, 0.5, 7, 100],
    [-0.5, 4, 1E6, 3],
    [2, '#DIV/0!', -12.75, 8],
    [45356.75, 0.125, 5, -1],
    [0.1, 9, 42, 6],
]
ARRAY_AGGREGATES = ['SUM', 'PRODUCT', 'MAX', 'MIN', 'AVERAGE', 'COUNT', 'COUNTA', 'SUMSQ', 'MEDIAN', '']
ARRAY_VALUES = ['0', '1', '2', '2.5', '10', '-3', '0.5', '7']


def array_formula(r):
    height = r.randint(1, len(ARRAY_GRID))
    top = r.randint(1, len(ARRAY_GRID) - height + 1)
    aggregate = r.choice(ARRAY_AGGREGATES)

    def block():
        column = r.choice(ARRAY_GRID_COLUMNS)
        return '%s%d:%s%d' % (column, top, column, top + height - 1)

    def elements(depth):
        pick = r.random()
        if depth <= 0 or pick < 0.3:
            return block()
        if pick < 0.6:
            op = r.choice(['+', '-', '*', '/', '*', '+', '^'])
            if op == '^':
                return '(%s^%s)' % (elements(depth - 1), r.choice(['2', '0.5', '3']))
            right = elements(depth - 1) if r.random() < 0.6 else r.choice(ARRAY_VALUES)
            return '(%s%s%s)' % (elements(depth - 1), op, right)
        if pick < 0.7:
            return r.choice(['-', '']) + elements(depth - 1) + r.choice(['', '%'])
        condition = '%s%s%s' % (elements(depth - 1), r.choice(['>', '<', '=', '<>', '>=', '<=']),
                                r.choice(ARRAY_VALUES))
        if r.random() < 0.3:
            return '(%s)*%s' % (condition, elements(depth - 1))
        chosen = elements(depth - 1)
        # Without its last argument IF gives FALSE, which only a sum takes as the peers all do.
        if aggregate == 'SUM' and r.random() < 0.5:
            return 'IF(%s,%s)' % (condition, chosen)
        return 'IF(%s,%s,%s)' % (condition, chosen, r.choice([elements(depth - 1)] + ARRAY_VALUES))

    inner = elements(r.randint(1, 3))
    return '=%s(%s)' % (aggregate, inner) if aggregate else '=' + inner


def array_cases(seed, count):
    r = random.Random(seed + 2)
    return [array_formula(r) for _ in range(max(1, count // 5))]


# ---------------------------------------------------------------------------------------------
# The expressions inside a formula, as the worksheet's precedence reads them

class Node:
    """An expression of a formula: its text, what makes it (an atom's kind, an operator or a
    function by name) and the expressions it is made of."""

    def __init__(self, text, kind, name='', children=()):
        self.text = text
        self.kind = kind
        self.name = name
        self.children = list(children)


TOKEN = re.compile(r'\s*(?:(?P<number>\d+(?:\.\d+)?(?:E[+-]?\d+)?)|(?P<text>"[^"]*")|'
                   r'(?P<error>#N/A|#DIV/0!|#VALUE!)|(?P<range>\$?[A-Z]+\$?\d+:\$?[A-Z]+\$?\d+)|'
                   r'(?P<function>[A-Z][A-Z0-9]*)\(|(?P<cell>\$?[A-Z]+\$?\d+)|(?P<boolean>TRUE|FALSE)|'
                   r'(?P<operator><>|<=|>=|[-+*/^&=<>%(),]))')
# Binding of the infix operators, weakest first; a prefix sign binds tighter than all of them
# and the percent sign, as in the worksheet.
INFIX = {'=': 1, '<>': 1, '<': 1, '>': 1, '<=': 1, '>=': 1, '&': 2, '+': 3, '-': 3, '*': 4, '/': 4, '^': 5}


def parse_formula(formula):
    tokens = []
    position = 1
    while position < len(formula):
        match = TOKEN.match(formula, position)
        if not match:
            raise ValueError('cannot read %r at %d' % (formula, position))
        kind = match.lastgroup
        tokens.append((kind, match.group(kind), match.start(kind), match.end()))
        position = match.end()
    index = [0]

    def peek():
        return tokens[index[0]] if index[0] < len(tokens) else (None, None, len(formula), len(formula))

    def take():
        token = peek()
        index[0] += 1
        return token

    def text_from(start):
        return formula[start:tokens[index[0] - 1][3]].strip()

    def primary(criterion=False):
        kind, value, start, _ = take()
        if kind == 'operator' and value in ('-', '+'):
            operand = unary()
            return Node(text_from(start), 'prefix', value, [operand])
        if kind == 'operator' and value == '(':
            inner = expression(0)
            take()
            return Node(text_from(start), 'parens', '()', [inner])
        if kind == 'function':
            arguments = []
            if peek()[1] != ')':
                while True:
                    arguments.append(expression(0, criterion=value in ('COUNTIF', 'SUMIF') and len(arguments) == 1))
                    if take()[1] != ',':
                        break
            else:
                take()
            return Node(text_from(start), 'call', value, arguments)
        if criterion:
            return Node(value, 'criterion')
        return Node(value, kind)

    def unary(criterion=False):
        node = primary(criterion)
        while peek()[1] == '%':
            start = tokens[index[0] - 1][2]
            take()
            node = Node((node.text + '%'), 'percent', '%', [node])
        return node

    def expression(weakest, criterion=False):
        start = peek()[2]
        left = unary(criterion)
        while peek()[0] == 'operator' and peek()[1] in INFIX and INFIX[peek()[1]] > weakest:
            op = take()[1]
            right = expression(INFIX[op])
            left = Node(text_from(start), 'infix', op, [left, right])
        return left

    tree = expression(0)
    if index[0] != len(tokens):
        raise ValueError('left over in %r' % formula)
    return tree


def parts_of(formulas):
    """Every expression inside the formulas but ranges and criteria, each once by its text, in
    the order first met: a cell of its own shows each, so that a difference is traced to the
    innermost expression whose value differs while those it is made of agree."""
    parts = {}

    def walk(node):
        for child in node.children:
            walk(child)
        if node.kind not in ('range', 'criterion') and node.text not in parts:
            parts[node.text] = len(parts)

    for formula in formulas:
        walk(parse_formula(formula))
    return parts


# ---------------------------------------------------------------------------------------------
# The workbook

def write(seed, count, book):
    import openpyxl
    workbook = openpyxl.Workbook()
    formats = workbook.active
    formats.title = 'formats'
    for row, (code, value) in enumerate(format_cases(seed, count), start=1):
        cell = formats.cell(row=row, column=1, value=value)
        cell.number_format = code
    formulas = workbook.create_sheet('formulas')
    for row in range(GRID_ROWS):
        for column in range(len(GRID_COLUMNS)):
            value = grid_value(column, row)
            if value is not None:
                formulas.cell(row=row + 1, column=column + 1, value=value)
    cases = formula_cases(seed, count)
    for row, formula in enumerate(cases, start=1):
        cell = formulas.cell(row=row, column=FORMULA_COLUMN, value=formula)
        cell.number_format = SCIENTIFIC
    parts = parts_of(cases)
    for text, row in parts.items():
        cell = formulas.cell(row=row + 1, column=PARTS_COLUMN, value='=' + text)
        cell.number_format = SCIENTIFIC
    for row, values in enumerate(ARRAY_GRID, start=1):
        for column, value in enumerate(values, start=ARRAY_GRID_COLUMNS.index('M') + 13):
            formulas.cell(row=row, column=column, value=value)
    arrays = array_cases(seed, count)
    for row, formula in enumerate(arrays, start=1):
        cell = formulas.cell(row=row, column=ARRAY_COLUMN, value=formula)
        cell.number_format = SCIENTIFIC
        formulas.formula_attributes[cell.coordinate] = {'t': 'array', 'ref': cell.coordinate}
    workbook.save(book)
    print(count, len(parts), len(arrays))


# ---------------------------------------------------------------------------------------------
# The comparison

# Calc's own names of errors, as a workbook writes them.
CALC_ERRORS = {'Err:502': '#NUM!', 'Err:504': '#VALUE!', 'Err:503': '#NUM!'}


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def lines_of(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    return lines


# A formula may make a text of a worksheet cell's full length (REPT).
csv.field_size_limit(1 << 24)


def csv_column(path, column):
    """The cells of one column of Calc's CSV, and whether each was quoted (a text)."""
    cells = []
    with open(path, encoding='utf-8', newline='') as f:
        content = f.read()
    # A row whose cells show nothing is an empty line, which keeps its place.
    for raw in content[:-1].split('\n') if content.endswith('\n') else content.split('\n'):
        if raw == '':
            cells.append(('', False))
            continue
        row = next(csv.reader([raw]))
        fields = raw.split(',')
        cell = row[column] if column < len(row) else ''
        quoted = column < len(fields) and fields[column].startswith('"')
        cells.append((cell, quoted))
    return cells


def own_text(value):
    """A value as this system writes it by itself (the general format)."""
    if isinstance(value, bool):
        return 'TRUE' if value else 'FALSE'
    if isinstance(value, str):
        return value
    if value == int(value) and abs(value) < 1E15:
        return str(int(value))
    text = '%.15g' % value
    if 'e' in text:
        mantissa, exponent = text.split('e')
        text = '%.*f' % (max(0, 14 - int(exponent)), value) if int(exponent) < 0 else '%.0f' % value
        if '.' in text:
            text = text.rstrip('0').rstrip('.')
    return text


def without_first(text, character, instead=''):
    return text.replace(character, instead, 1)


def sections_of(code):
    """The sections of a code, each without its brackets (colours, conditions, currencies) and
    quoted literals."""
    return [re.sub(r'\[[^\]]*\]|"[^"]*"', '', section) for section in code.split(';')]


def fraction_tie(value, ours, calc):
    """Whether the fractions differ by one in a numerator over the same denominator, the decimal
    text of the number lying level between the two; Calc's numerator one up may be the whole
    denominator, carried into the whole number (99 9/10 against 100 and blanks)."""
    mine, theirs = re.search(r'(\d+)/(\d+)', ours), re.search(r'(\d+)/(\d+)', calc)
    text = strings_from(abs(value))
    if not mine or text is None:
        return False
    part = decimal.Decimal(text) % 1 * int(mine.group(2))
    if part % 1 != decimal.Decimal('0.5'):
        return False
    if not theirs:
        whole, carried = re.match(r'\D*(\d+)', ours), re.match(r'\D*(\d+) *$', calc)
        return bool(whole and carried and whole.end() <= mine.start() and
                    int(mine.group(1)) + 1 == int(mine.group(2)) and int(carried.group(1)) == int(whole.group(1)) + 1)
    return mine.group(2) == theirs.group(2) and int(theirs.group(1)) - int(mine.group(1)) == 1 and \
        ours[:mine.start()] == calc[:theirs.start()]


def spaced(text):
    """A text with each run of blanks as one blank, and none around a slash."""
    return re.sub(r' *(/) *', r'\1', re.sub(r' +', ' ', text)).strip()


# Ways in which our text and Calc's differ by one rule of the sheet each, tried alone and
# together: what each takes away from our text, and the rule.
FORMAT_TRANSFORMS = [
    (lambda t: t[1:] if t.startswith('-') else None,
     'a negative number keeps its minus sign, in front of every literal, also where it shows as zero, in the '
     'third section and in a section of a positive condition; Calc drops it there'),
    (lambda t: '-' + t,
     'a section of the condition [<0] (or of one below a negative bound) shows the number without its minus '
     'sign; Calc keeps the sign when another section has a condition too'),
    (lambda t: without_first(t, ' ') if ' ' in t else None,
     'a blank written before the first placeholder is shown; Calc leaves it out'),
    (lambda t: without_first(t, '0') if '0' in t else None,
     'a "#" shows the zero digit of a number below 1; Calc leaves it out'),
    (lambda t: without_first(t, '0', ' ') if '0' in t else None,
     'a "?" shows the zero digit of a number below 1; Calc shows a blank'),
    (lambda t: without_first(t, '.') if '.' in t else None,
     'the point is shown when no digit follows it; Calc leaves it out'),
]


def transformed(code, ours, calc, value):
    """The rules by which our text becomes Calc's, or None."""
    candidates = [(ours, [])]
    # A bracketed locale without a symbol writes nothing, where Calc writes its code after a
    # literal or a sign.
    locale = re.search(r'\[\$(-[0-9A-Fa-f]+)\]', code)
    if locale and locale.group(1) in calc:
        calc = calc.replace(locale.group(1), '', 1)
        candidates.append((ours, ['a bracketed locale without a currency symbol writes nothing; Calc writes '
                                  'its code after a literal or a sign']))
    for index, (transform, rule) in enumerate(FORMAT_TRANSFORMS):
        negative = isinstance(value, (int, float)) and not isinstance(value, bool) and value < 0
        if index == 0 and not negative:
            continue
        if index == 1 and not (negative and re.search(r'\[(<-?\d|<=-\d|<=0)', code)):
            continue
        for text, rules in list(candidates):
            changed = transform(text)
            if changed is not None:
                candidates.append((changed, rules + [rule]))
    for text, rules in candidates:
        if rules and (text == calc or text.strip() == calc.strip()):
            return '; '.join(rules)
    return None


def decimal_half_up(code, value, calc, ours):
    """Whether our digits are the number's decimal text rounded half up where Calc's differ by
    one in the last place shown."""
    digits = re.findall(r'\d[\d,]*(?:\.\d+)?', ours)
    theirs = re.findall(r'\d[\d,]*(?:\.\d+)?', calc)
    if len(digits) != 1 or len(theirs) != 1 or ours.replace(digits[0], '') != calc.replace(theirs[0], ''):
        return False
    mine, other = digits[0].replace(',', ''), theirs[0].replace(',', '')
    places = len(mine.partition('.')[2])
    text = strings_from(abs(value))
    # Calc's text may leave out zeros that end the fraction ("#").
    if text is None or places < len(other.partition('.')[2]) or not re.fullmatch(r'\d+(\.\d*)?', other):
        return False
    step = decimal.Decimal(1).scaleb(-places)
    if abs(decimal.Decimal(mine) - decimal.Decimal(other)) != step:
        return False
    # The number scaled by its percent sign and scaling commas, whichever they are.
    for power in range(-9, 3):
        scaled = decimal.Decimal(text).scaleb(power)
        if scaled.quantize(step, rounding=decimal.ROUND_HALF_UP) == decimal.Decimal(mine):
            return True
    return False


def format_difference_allowed(code, value, calc, ours):
    """Why our text differs from Calc's by the sheet's own rule, or None. Each reason is listed
    in the reference with what Calc shows."""
    sections = code.split(';')
    bare = sections_of(code)
    numeric = isinstance(value, (int, float)) and not isinstance(value, bool)
    if isinstance(value, bool) and ('TRUE' in ours.upper() or 'FALSE' in ours.upper()):
        return 'a truth value shows as TRUE or FALSE under any code (the text section if there is one), and as ' \
               'true or false under General; Calc shows it as the number 1 or 0 and as TRUE or FALSE'
    if '-General' in code and '?0n0ral' in ours:
        return 'General is the general format only at the start of a section: -General is a sign and letters, ' \
               'of which e, g and a are era and weekday letters; Calc takes it as a sign and the general format'
    if numeric and any(s.strip() in ('General', '[Red]General') for s in sections) and \
            ours.lstrip('-') == (strings_from(abs(value)) or ours.lstrip('-')):
        return 'General shows the number as its own text (fifteen digits in all, no exponent); Calc writes an ' \
               'exponent for large and small numbers (1E+020) and fifteen significant digits'
    if calc == '#FMT':
        return 'Calc shows #FMT where it cannot show the number in the code; the sheet shows the number, or ' \
               'Error for a date outside the calendar'
    if ours == 'Error' and numeric and abs(value) > 2958465:
        return 'a date or time outside the calendar (past the year 9999) shows Error'
    if ours == '##########' and numeric and abs(value) >= 4294967296 and any(re.search(r'[#0?] *(/)', s) for s in bare):
        return 'a fraction of a whole number past 4,294,967,295 shows ten number signs; Calc shows #FMT, or the ' \
               'number and blanks when it is negative'
    if ours == '##########' and len(sections) == 2:
        return 'two sections whose conditions the number meets neither show ten number signs; Calc shows the ' \
               'number'
    if numeric and abs(value) >= 1E15:
        return 'a number of 16 or more integer digits is laid out from its text of 16 significant digits; ' \
               'Calc lays out 15'
    if numeric and 0 < abs(value) < 5E-15:
        return 'a number below 5E-15 in size is laid out from its text, which is 0 (fourteen places after the ' \
               'point); Calc lays out the number'
    if numeric and value == 0 and math.copysign(1, value) < 0 and calc.startswith('-'):
        return 'the negative zero is zero, without a sign; Calc shows a minus sign'
    if ours.lower() == calc.lower() and re.search(r'am/pm|a/p', code, re.IGNORECASE):
        return 'AM/PM and A/P keep the case they are written in; Calc writes AM and PM, and a and p'
    if '%' in code and '[$' in code:
        return 'a percent sign multiplies the number by 100 also beside a bracketed currency; Calc leaves the ' \
               'number as it is there, or shows it in General'
    if numeric and '/' in ours and any(re.search(r'[#0?] *(/)', s) for s in bare):
        # A fraction of nothing shows as 0 over its denominator where Calc shows blanks, and a
        # denominator of "?" places stands at their right where Calc puts it at their left.
        aligned = 'a denominator stands right in its places; Calc puts it at their left'
        if spaced(ours) == spaced(calc) and ours != calc:
            return aligned
        changed = transformed(code, spaced(ours), spaced(calc), value)
        if changed and not transformed(code, ours, calc, value):
            return aligned + '; ' + changed
        if fraction_tie(value, ours, calc):
            return 'a numerator level between two over a fixed denominator goes down, by the number\'s decimal ' \
                   'text; Calc measures the binary number, which may lie above the tie'
        zero = re.sub(r' *0/ *\d+', '', ours, count=1)
        rule = 'no fraction over "?" places shows as 0/1; Calc shows blanks'
        if zero != ours and spaced(zero) == spaced(calc):
            return rule
        changed = transformed(code, spaced(zero), spaced(calc), value) if zero != ours else None
        if changed:
            return rule + '; ' + changed
    if numeric and any(k in code.lower() for k in ('h', 's', 'm', 'd', 'y')):
        seconds = abs(value) * 86400
        if math.floor(seconds + 1E-6) != round(seconds):
            return 'a time and a duration are cut to their second, minute or hour, not rounded; Calc rounds them ' \
                   'to the second'
    if numeric and decimal_half_up(code, value, calc, ours):
        return 'a number is rounded half up on its decimal text (1.005 is 1.01); Calc rounds the binary number'
    if numeric and any(k in code for k in ('d', 'y', 'm')) and value < -115859:
        return 'dates before 1582-10-15 are in the Gregorian calendar; Calc uses the Julian calendar'
    return transformed(code, ours, calc, value)


def compare_formats(seed, count, calc_csv, ours_file):
    cases = format_cases(seed, count)
    calc = [cell for cell, _ in csv_column(calc_csv, 0)]
    ours = lines_of(ours_file)
    differences, allowed = [], {}
    if len(calc) != len(cases) or len(ours) != len(cases):
        differences.append('%d formats, %d Calc texts, %d of ours' % (len(cases), len(calc), len(ours)))
    for (code, value), theirs, mine in zip(cases, calc, ours):
        if theirs == mine:
            continue
        why = format_difference_allowed(code, value, theirs, mine)
        if why:
            allowed.setdefault(why, []).append('%s of %r: Calc %r, ours %r' % (code, value, theirs, mine))
        else:
            differences.append('%s of %r: Calc %r, ours %r' % (code, value, theirs, mine))
    return differences, allowed


def same_value(calc, quoted, ours):
    if calc in CALC_ERRORS:
        calc = CALC_ERRORS[calc]
    a = number(calc) if not quoted else None
    if ours in ('true', 'false'):
        ours_number = 1.0 if ours == 'true' else 0.0
    else:
        ours_number = number(ours) if not ours.startswith('"') else None
    if calc in ('TRUE', 'FALSE') and not quoted:
        a = 1.0 if calc == 'TRUE' else 0.0
    if a is not None or ours_number is not None:
        if a is None or ours_number is None:
            return False
        return abs(a - ours_number) <= 1E-12 * max(1.0, abs(a), abs(ours_number)) or (
            abs(a) < 1E-300 and abs(ours_number) < 1E-300)
    if ours.startswith('"') and ours.endswith('"') and len(ours) >= 2:
        return quoted and calc == ours[1:-1]
    return calc == ours


ERROR_NAMES = ('#N/A', '#VALUE!', '#REF!', '#DIV/0!', '#NUM!', '#NAME?', '#NULL!', '#FUNCTION!', '#UNSPT!')


def kind_of(ours):
    """The kind of one of our values as the script reports it."""
    if ours in ('true', 'false'):
        return 'boolean'
    if ours in ('', 'null', 'undefined'):
        return 'empty'
    if ours.startswith('"'):
        return 'error' if ours[1:-1] in ERROR_NAMES else 'text'
    return 'number' if number(ours) is not None else 'other'


COMPARISONS = ('=', '<>', '<', '>', '<=', '>=')
ARITHMETIC = ('+', '-', '*', '/', '^')
TEXT_FUNCTIONS = ('LEN', 'LEFT', 'RIGHT', 'MID', 'UPPER', 'LOWER', 'TRIM', 'PROPER', 'REPT', 'EXACT', 'CONCATENATE',
                  'FIND', 'SUBSTITUTE', 'REPLACE', 'CODE')
AGGREGATES = ('SUM', 'AVERAGE', 'MIN', 'MAX', 'COUNT', 'COUNTA', 'PRODUCT', 'SUMSQ', 'MEDIAN', 'COUNTIF', 'SUMIF')
REFERENCE_ARGUMENTS = AGGREGATES + ('ISBLANK',)
# Functions that read numbers: each argument is converted in turn, an error value raising its
# error as it is converted, and a text that is no number failing once all are converted.
NUMERIC_FUNCTIONS = ('ABS', 'INT', 'SIGN', 'SQRT', 'LN', 'LOG10', 'EXP', 'ROUND', 'ROUNDUP', 'ROUNDDOWN', 'TRUNC',
                     'MOD', 'POWER', 'EVEN', 'ODD', 'FACT', 'DEGREES', 'RADIANS', 'COS', 'SIN', 'ATAN2', '^')
DATE_PARTS_FUNCTIONS = ('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND', 'WEEKDAY')
# Kinds that compare with each other by value; others compare by kind.
COMPARABLE = ({'empty', 'number'}, {'empty', 'text'}, {'empty', 'boolean'})


def grid_cells(reference):
    """The grid's values in a range or at a cell, row by row."""
    def position(name):
        name = name.replace('$', '')
        return GRID_COLUMNS.index(name[0]), int(name[1:]) - 1
    first, _, last = reference.partition(':')
    (c1, r1), (c2, r2) = position(first), position(last or first)
    return [grid_value(c, r) for r in range(r1, r2 + 1) for c in range(c1, c2 + 1)]


def grid_kind(value):
    if value is None:
        return 'empty'
    if isinstance(value, bool):
        return 'boolean'
    if isinstance(value, str):
        return 'error' if value in ERROR_NAMES else 'text'
    return 'number'


def strings_from(x):
    """A number's text as the sheet writes it: fifteen digits in all, none past them, no exponent."""
    whole = len(str(int(abs(x))))
    if whole >= 16:
        return None
    text = '%.*f' % (15 - whole, x)
    if '.' in text:
        text = text.rstrip('0').rstrip('.')
    return '0' if text == '-0' else text


def fifteen_digits(x):
    """Calc's text of a number: fifteen significant digits."""
    text = ('%.15g' % x)
    if 'e' in text:
        text = '%.*f' % (max(0, 14 - int(math.floor(math.log10(abs(x))))), x)
    if '.' in text:
        text = text.rstrip('0').rstrip('.')
    return text


def unquoted(value):
    return value[1:-1] if value.startswith('"') and value.endswith('"') else value


def failures(node, children, row):
    """The errors that the expression's operands bring, in the order the sheet meets them: an
    error operand, a text that an operand of + - * / cannot read as a number, a range's error
    cells row by row (a power is a function call, whose error operands count before it reads
    any); `row` is the expression's own."""
    found, literals, late = [], [], []
    for child, value in zip(node.children, children):
        if (node.kind == 'call' or node.name == '^') and bare(child).kind == 'error':
            # An error literal reaches the function as an error value, which raises when the
            # function reads it, after every argument has been computed.
            literals.append(bare(child).text)
            continue
        if child.kind == 'range' and node.kind in ('infix', 'prefix', 'percent'):
            # A range read as one value: its one cell, or #VALUE! for a block or a row, which
            # meet no formula's column; a column meets the expression's row, or is #VALUE!.
            cells = grid_cells(child.text)
            first, _, last = child.text.replace('$', '').partition(':')
            if len(cells) == 1:
                found += [v for v in cells if grid_kind(v) == 'error']
            elif first[0] != last[0] or not int(first[1:]) <= row <= int(last[1:]):
                found.append('#VALUE!')
            else:
                found += [v for v in [grid_value(GRID_COLUMNS.index(first[0]), row - 1)] if grid_kind(v) == 'error']
            continue
        if child.kind == 'range' or (child.kind == 'cell' and node.name in REFERENCE_ARGUMENTS):
            # The counting functions never raise a cell's error.
            if node.name not in ('COUNT', 'COUNTA'):
                found += [v for v in grid_cells(child.text) if grid_kind(v) == 'error']
        elif kind_of(value) == 'error':
            found.append(unquoted(value))
        elif kind_of(value) == 'text' and number(unquoted(value)) is None:
            if node.name in ('+', '-', '*', '/'):
                found.append('#VALUE!')
            elif node.name in NUMERIC_FUNCTIONS:
                late.append('#VALUE!')
    return found + literals + late


def bare(node):
    """The expression inside its parentheses."""
    while node.kind == 'parens':
        node = node.children[0]
    return node


def met_value(child, value, row):
    """The value of an operand in an expression of the given row: a column's range read as one
    value is its cell in that row ('null' for an empty one); every other operand as it is."""
    child = bare(child)
    if child.kind != 'range':
        return value
    first, _, last = child.text.replace('$', '').partition(':')
    if not last or first[0] != last[0] or not int(first[1:]) <= row <= int(last[1:]):
        return value
    met = grid_value(GRID_COLUMNS.index(first[0]), row - 1)
    if met is None or isinstance(met, bool):
        return {None: 'null', True: 'true', False: 'false'}[met]
    return '"%s"' % met if isinstance(met, str) else repr(met)


def formula_difference_allowed(node, calc, ours, children, calc_children, row):
    """Why our value of the expression differs from Calc's by the sheet's own rule, or None,
    where the values of the expressions it is made of agree (ours as texts, Calc's as shown in
    full); `row` is the expression's own. Each reason is listed in the reference with what Calc
    gives."""
    # A column's range where a function wants one value is the cell it meets in the row.
    if not (node.kind == 'call' and node.name in REFERENCE_ARGUMENTS):
        children = [met_value(n, c, row) for n, c in zip(node.children, children)]
    # A cell of the grid is of its own kind: an empty one shows 0 as an expression of its own.
    kinds = [grid_kind(grid_cells(bare(n).text)[0]) if bare(n).kind == 'cell' else kind_of(c)
             for n, c in zip(node.children, children)]
    serial = number(unquoted(children[0])) if children else None
    ours_kind = kind_of(ours)
    calc_error = calc.startswith('"#') or calc.startswith('"Err:')
    name = node.name
    sources = failures(node, children, row)
    calc_name = CALC_ERRORS.get(unquoted(calc), unquoted(calc))
    if ours_kind == 'error' and calc_error and len(sources) >= 2 and unquoted(ours) == sources[0] and \
            calc_name in sources[1:]:
        return 'when several operands fail, the first one\'s error is the result (operands from left to right, ' \
               'a range\'s cells row by row); Calc gives a later one\'s'
    if (node.kind == 'call' or name == '^' or (name in ARITHMETIC and calc_error)) and ours_kind == 'error' and \
            sources[:1] == [unquoted(ours)]:
        return 'an error in an argument ends the formula before the function looks at its other arguments, ' \
               'also under the IS functions, COUNT and COUNTA; Calc gives these functions a value, or first ' \
               'refuses another argument'
    if node.kind == 'infix' and name in COMPARISONS and len(kinds) == 2 and \
            not any(set(kinds) <= family for family in COMPARABLE):
        return 'values of different kinds compare by kind: a number is below every text and a text below ' \
               'every truth value, and none is equal to another; Calc takes a truth value as the number 1 or 0 ' \
               'and a text above every number'
    if (name == '&' or name in TEXT_FUNCTIONS) and 'boolean' in kinds:
        return 'a truth value is the text TRUE or FALSE in a join and in the text functions; Calc takes it as 1 ' \
               'or 0'
    if (name == '&' or name in TEXT_FUNCTIONS) and 'number' in kinds and (
            re.sub(r'\d', '0', ours) == re.sub(r'\d', '0', calc) or
            any(k == 'number' and number(c) is not None and strings_from(number(c)) != fifteen_digits(number(c))
                for k, c in zip(kinds, calc_children))):
        return 'a number is joined as its text of fifteen digits in all (fourteen after the point below 1); ' \
               'Calc writes fifteen significant digits'
    if node.kind == 'prefix' and name == '+' and kinds == ['text']:
        return 'a plus sign makes a number of what follows it (#VALUE! for a text that is none); Calc leaves a ' \
               'text as it is'
    if any(bare(c).kind == 'prefix' and bare(c).name == '+' and bare(c).children[0].kind == 'cell' and
           grid_kind(grid_cells(bare(c).children[0].text)[0]) == 'empty' for c in node.children):
        return 'a plus sign makes the number 0 of an empty cell (the text 0, no blank); Calc keeps the cell empty'
    if name == 'IF' and kinds[:1] == ['text']:
        return 'IF takes a text that is not empty as true; Calc answers #VALUE!'
    held = [grid_kind(v) for c in node.children if bare(c).kind == 'range' for v in grid_cells(bare(c).text)]
    if name in ('AND', 'OR') and any(k in ('text', 'error') for k in kinds + held):
        return 'AND and OR pass texts and error values over; Calc answers #VALUE! or the error'
    if name == 'DATE' and (kinds[0] in ('text', 'boolean', 'empty') or
                           (kinds[0] == 'number' and not 1900 <= float(children[0]) <= 9999)):
        return 'DATE takes the year as written (24 is the year 24) and a text as its leading whole number; Calc ' \
               'adds 1900 to a year below it and answers #VALUE! for a text'
    if name == 'TIME' and any(k != 'number' or float(c) != int(float(c)) or float(c) < 0 for k, c in
                              zip(kinds, children)):
        return 'TIME takes whole hours, minutes and seconds (fractions cut off) and gives 0 for a part out of its ' \
               'range (the empty value for a negative hour); Calc carries fractions and parts over'
    if name in ('YEAR', 'MONTH', 'HOUR', 'MINUTE') and ours_kind in ('number', 'empty') and (
            (kinds == ['text'] and number(unquoted(children[0])) is None) or
            (serial is not None and serial > 2958465)):
        return 'YEAR, MONTH, HOUR and MINUTE of a text that is no date give the empty value after a warning; Calc ' \
               'answers #VALUE!'
    if name in ('ISEVEN', 'ISODD') and kinds and kinds[0] in ('text', 'empty', 'boolean') and ours_kind == 'boolean':
        return 'ISEVEN and ISODD read a numeric text, a truth value and the empty value as numbers; Calc answers ' \
               'Err:504'
    if name in ('ISNUMBER', 'ISTEXT', 'ISNONTEXT') and kinds == ['boolean']:
        return 'a truth value is no number to ISNUMBER; Calc takes it as one'
    if name in AGGREGATES:
        held = []
        for child, kind in zip(node.children, kinds):
            if child.kind == 'range' or child.kind == 'cell':
                held += [grid_kind(v) for v in grid_cells(child.text)]
            else:
                held.append(kind)
        if any(k in ('boolean', 'empty', 'text') for k in held) or (name == 'COUNTA' and 'error' in held):
            return 'the aggregates skip truth values and texts in ranges and take an empty cell as 0, and a ' \
                   'value argument that is a truth value or a numeric text counts as its number (but for COUNT); ' \
                   'Calc takes truth values in ranges as numbers, skips empty cells and counts numeric texts'
    if name in ('MID', 'LEFT', 'RIGHT', 'REPLACE', 'REPT') and calc == '"Err:502"' and ours == '"#VALUE!"':
        return 'a position below 1 or a negative count in MID, LEFT, RIGHT, REPLACE and REPT is #VALUE!; Calc ' \
               'answers Err:502'
    if name == 'REPLACE' and kinds[1:2] == ['number'] and float(children[1]) > len(unquoted(children[0])) + 1:
        return 'REPLACE from a start past the end of the text leaves the text as it is; Calc appends'
    if name == 'NOT' and kinds == ['text'] and unquoted(children[0]).lower() not in ('true', 'false'):
        return 'NOT of a text other than TRUE or FALSE is #VALUE!; Calc reads a numeric text as its number'
    if name == 'FIND' and (kinds[0] == 'empty' or unquoted(children[0]) == ''):
        return 'FIND of an empty text finds it at the start; Calc answers #VALUE!'
    if (name == '^' or name == 'POWER') and all(number(unquoted(c)) == 0 or c in ('false', 'null', '')
                                                for c in children):
        return 'zero to the power of zero is #NUM!; Calc gives 1'
    if name in ('SECOND', 'WEEKDAY', 'DAY') and serial is not None and serial > 2958465:
        return 'DAY, SECOND and WEEKDAY of a serial past the calendar (the year 9999) are #VALUE! or a day of ' \
               'the base library\'s date; Calc answers a number of its own calendar'
    if name in ('HOUR', 'MINUTE', 'SECOND') and serial is not None and 0 <= serial <= 2958465 and \
            math.floor(serial * 86400 + 1E-6) != round(serial * 86400):
        return 'the parts of a time are cut to its second, not rounded; Calc rounds to the second'
    if name in DATE_PARTS_FUNCTIONS and serial is not None and serial < 0:
        return 'a serial number below 0 is a time of the days before 1899-12-30, its parts cut as any time\'s; ' \
               'Calc counts it in 1899-12-30 and rounds its second'
    if name == 'ATAN2' and all(number(unquoted(c)) == 0 or c in ('false', 'null', '') for c in children):
        return 'ATAN2 of two zeros is #DIV/0!; Calc gives 0'
    if name in ('^', 'POWER') and number(ours) == 0 and calc_name == '#NUM!':
        return 'a power too small for a number is 0; Calc answers #NUM!'
    if name in ('COUNT', 'COUNTA') and any(bare(c).kind == 'error' for c in node.children):
        return 'an error value given to COUNT or COUNTA is passed over; Calc counts it in COUNTA'
    if name == 'CODE' and children and unquoted(children[0]) in ('', 'null'):
        return 'CODE of the empty text is the empty value after a warning; Calc answers #VALUE!'
    if name in TEXT_FUNCTIONS and any(bare(c).kind == 'call' and bare(c).name == 'CODE' and
                                      c_value in ('0', 'null', '') for c, c_value in zip(node.children, children)):
        return 'CODE of the empty text is the empty value, the empty text to a text function; Calc answers #VALUE!'
    if node.kind == 'call' and ours == '"#VALUE!"' and calc_error and \
            calc_name in [bare(c).text for c in node.children if bare(c).kind == 'error']:
        return 'a function reads its arguments in order, so that one it refuses comes before an error value in a ' \
               'later one; Calc gives the error value'
    if any(0 < abs(number(c) or 0) < 1E-300 for c in calc_children) and (calc_error or ours_kind == 'error'):
        return 'a number below 1E-300 in size (a power\'s tiny result) is a number; Calc answers #NUM! for it'
    if name == 'ISBLANK' and [bare(c).kind for c in node.children] == ['error'] and ours == '"#VALUE!"':
        return 'ISBLANK of an error value is #VALUE!; Calc answers FALSE'
    if name == 'FACT' and ours == '"#NUM!"' and kinds[:1] == ['number'] and float(children[0]) > 170:
        return 'FACT of a number past 170 is #NUM!; Calc answers #VALUE!'
    if name in ('MID', 'LEFT', 'RIGHT', 'REPLACE', 'REPT') and any(
            k == 'number' and float(c) != int(float(c)) for k, c in zip(kinds[1:], children[1:])):
        return 'positions and counts of the text functions are cut to whole numbers (-0.5 is 0); Calc refuses ' \
               'a negative one'
    if name == 'MOD' and all(k in ('number', 'boolean') for k in kinds) and number(ours) is not None:
        x, y = [float(c) if k == 'number' else float(c == 'true') for k, c in zip(kinds, children)]
        r = math.fmod(x, y) if y else None
        if r is not None and r != 0 and (x < 0) != (y < 0):
            r += y
        # The operands are known to fifteen digits, the remainder to as many of the dividend's.
        if r is not None and abs(r - number(ours)) <= 1E-13 * max(1.0, abs(x)):
            return 'MOD is the remainder of the division of the two binary numbers, with the sign of the divisor ' \
                   '(MOD(1,0.1) is 0.1 less a little); Calc answers 0 for a near multiple'
    if name in ('ROUND', 'ROUNDUP', 'ROUNDDOWN') and ours == '"#NUM!"' and len(children) == 2 and \
            number(unquoted(children[1])) is not None and abs(number(unquoted(children[1]))) > 300:
        return 'a rounding place past the range of numbers is #NUM!; Calc gives the number back'
    if (name in NUMERIC_FUNCTIONS or name in ARITHMETIC) and ours == '"#VALUE!"' and not calc_error and any(
            k == 'text' and number(unquoted(c)) is None for k, c in zip(kinds, children)):
        return 'a text is a number only as the sheet reads one (3- is none); Calc reads more texts as numbers'
    return None


class Values:
    """Calc's and our values of the formulas and of every expression inside them."""

    def __init__(self, seed, count, calc_csv, ours_file, ours_parts_file):
        self.cases = formula_cases(seed, count)
        self.parts = parts_of(self.cases)
        self.calc = csv_column(calc_csv, FORMULA_COLUMN - 1)
        self.calc_parts = csv_column(calc_csv, PARTS_COLUMN - 1)
        self.ours = lines_of(ours_file)
        self.ours_parts = lines_of(ours_parts_file)

    def complete(self):
        return (len(self.calc) >= len(self.cases) and len(self.ours) == len(self.cases) and
                len(self.calc_parts) >= len(self.parts) and len(self.ours_parts) == len(self.parts))

    def of(self, node):
        row = self.parts[node.text]
        return self.calc_parts[row], self.ours_parts[row]

    def differs(self, node):
        if node.text not in self.parts:
            return False
        (theirs, quoted), mine = self.of(node)
        return not same_value(theirs, quoted, mine)

    def culprit(self, node):
        """The innermost expression that differs while every expression it is made of agrees."""
        for child in node.children:
            if self.differs(child):
                return self.culprit(child)
        return node


def shown_calc(theirs, quoted):
    return '"%s"' % theirs if quoted else theirs


def compare_formulas(seed, count, calc_csv, ours_file, ours_parts_file):
    values = Values(seed, count, calc_csv, ours_file, ours_parts_file)
    differences, allowed = [], {}
    if not values.complete():
        differences.append('%d formulas and %d expressions, %d and %d Calc values, %d and %d of ours' %
                           (len(values.cases), len(values.parts), len(values.calc), len(values.calc_parts),
                            len(values.ours), len(values.ours_parts)))
        return differences, allowed
    for formula, (theirs, quoted), mine in zip(values.cases, values.calc, values.ours):
        if same_value(theirs, quoted, mine):
            continue
        node = values.culprit(parse_formula(formula))
        (node_calc, node_quoted), node_ours = values.of(node)
        children = [values.of(c)[1] if c.text in values.parts else c.text for c in node.children]
        calc_children = [values.of(c)[0][0] if c.text in values.parts else c.text for c in node.children]
        why = formula_difference_allowed(node, shown_calc(node_calc, node_quoted), node_ours, children, calc_children,
                                         values.parts[node.text] + 1)
        case = '%s: Calc %s, ours %s' % (formula, shown_calc(theirs, quoted), mine)
        if node.text != formula[1:]:
            case += ' (in %s: Calc %s, ours %s, of %s)' % (node.text, shown_calc(node_calc, node_quoted), node_ours,
                                                          ', '.join(children))
        if why:
            allowed.setdefault(why, []).append(case)
        else:
            differences.append(case)
    return differences, allowed


def array_difference_allowed(formula, calc, quoted, ours):
    """Why our value of an array formula differs from Calc's by the sheet's own rule, or None."""
    if formula.startswith('=COUNTA(') and number(ours) is not None and not quoted and number(calc) is not None and \
            number(ours) < number(calc):
        return 'COUNTA counts no error value, also in a block of an array formula; Calc counts it'
    errors = [v for row in ARRAY_GRID for v in row if isinstance(v, str)]
    if quoted and unquoted(ours) in errors and calc in ('#NUM!', '#VALUE!', 'Err:502', 'Err:504') and \
            ('^' in formula or formula.count('IF(') >= 2):
        return 'an error element keeps its error through the operators and IFs of an array formula; Calc turns ' \
               'it into #NUM! under a power and into #VALUE! under an IF that chooses a block of IFs'
    return None


def compare_arrays(seed, count, calc_csv, ours_file):
    cases = array_cases(seed, count)
    calc = csv_column(calc_csv, ARRAY_COLUMN - 1)
    ours = lines_of(ours_file)
    differences, allowed = [], {}
    if len(calc) < len(cases) or len(ours) != len(cases):
        differences.append('%d array formulas, %d Calc values, %d of ours' % (len(cases), len(calc), len(ours)))
        return differences, allowed
    for formula, (theirs, quoted), mine in zip(cases, calc, ours):
        if same_value(theirs, quoted, mine):
            continue
        case = '{%s}: Calc %s, ours %s' % (formula, shown_calc(theirs, quoted), mine)
        why = array_difference_allowed(formula, theirs, quoted, mine)
        if why:
            allowed.setdefault(why, []).append(case)
        else:
            differences.append(case)
    return differences, allowed


def compare(seed, count, calc_formats, calc_formulas, ours_formats, ours_formulas, ours_parts, ours_arrays):
    failed = False
    for what, cases, (differences, allowed) in (
            ('formats', count, compare_formats(seed, count, calc_formats, ours_formats)),
            ('formulas', count, compare_formulas(seed, count, calc_formulas, ours_formulas, ours_parts)),
            ('array formulas', len(array_cases(seed, count)), compare_arrays(seed, count, calc_formulas, ours_arrays))):
        print('%s: %d cases, %d differences, %d the sheet makes on purpose' %
              (what, cases, len(differences), sum(len(v) for v in allowed.values())))
        for why, cases in sorted(allowed.items()):
            print('  on purpose (%d): %s' % (len(cases), why))
            for case in cases[:3]:
                print('    ' + case)
        for difference in differences:
            print('  ' + difference)
        failed = failed or bool(differences)
    return 1 if failed else 0


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == 'write':
        write(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
        sys.exit(0)
    if len(sys.argv) == 10 and sys.argv[1] == 'compare':
        sys.exit(compare(int(sys.argv[2]), int(sys.argv[3]), *sys.argv[4:]))
    print(__doc__)
    sys.exit(2)

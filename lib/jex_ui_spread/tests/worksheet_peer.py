#!/usr/bin/python3
"""Worksheet formulas against LibreOffice Calc, on one workbook.

  worksheet_peer.py write BOOK          writes the formulas, one a row in column A of the
                                        sheet "cases" (no cached values: Calc computes them),
                                        and the values they read in column B
  worksheet_peer.py compare CALC OURS   compares Calc's CSV of that workbook with our values,
                                        one a line in row order; prints every difference and
                                        exits 1 when there is one

Values match as numbers within 1e-9 (relative above 1), as booleans in any case, otherwise as
equal texts; error names are compared as the workbook shows them.
"""

import csv
import datetime
import sys

# Math and trigonometry: every function, the worksheet's conversions of its arguments, its
# domain edges and its errors.
MATH = [
    '=ABS(-2.5)', '=ABS(TRUE)', '=ABS("-3")', '=ABS("abc")',
    '=ACOS(0.5)', '=ACOS(2)', '=ACOSH(2)', '=ACOSH(0.5)', '=ASIN(1)', '=ASIN(-2)', '=ASINH(1)',
    '=ATAN(1)', '=ATAN2(1,1)', '=ATAN2(-1,0)', '=ATAN2(0,1)', '=ATAN2(0,0)', '=ATANH(0.5)', '=ATANH(1)',
    '=COS(1)', '=COSH(1)', '=SIN(1)', '=SINH(1)', '=TAN(1)', '=TANH(1)', '=COSH(1000)',
    '=DEGREES(PI())', '=DEGREES(1)', '=RADIANS(180)', '=RADIANS(30)', '=PI()',
    '=EXP(1)', '=EXP(1000)', '=LN(10)', '=LN(0)', '=LOG10(1000)', '=LOG10(-1)',
    '=LOG(100)', '=LOG(8,2)', '=LOG(-1)', '=LOG(10,0)', '=LOG(10,"a")',
    '=INT(-2.5)', '=INT(2.5)', '=SQRT(16)', '=SQRT("16")', '=SQRT(-1)',
    '=SIGN(-7)', '=SIGN(0)', '=SIGN(3.5)',
    '=MOD(5,3)', '=MOD(-5,3)', '=MOD(5,-3)', '=MOD(-6,3)', '=MOD(6,-3)', '=MOD(0,-3)', '=MOD(5.5,2)',
    '=MOD(5,0)', '=MOD("x",2)',
    '=POWER(2,10)', '=POWER(2,0.5)', '=POWER(0,-1)', '=POWER(-8,0.5)', '=POWER(-2,3)',
    '=EVEN(1.5)', '=EVEN(3)', '=EVEN(-1)', '=EVEN(0)', '=ODD(0)', '=ODD(2)', '=ODD(-1.5)',
    '=FACT(0)', '=FACT(5.9)', '=FACT(170)', '=FACT(171)', '=FACT(-1)',
    '=COMBIN(10,5)', '=COMBIN(5,2)', '=COMBIN(5.9,2.7)', '=COMBIN(0,0)', '=COMBIN(60,30)', '=COMBIN(2,3)',
    '=COMBIN(1030,515)', '=COMBIN(-1,2)',
    '=PERMUT(5,2)', '=PERMUT(5,0)', '=PERMUT(2,3)', '=PERMUT(20,10)',
    '=FACT(-0.5)', '=COMBIN(-0.5,0)', '=COMBIN(0,-0.5)', '=COMBIN(-0.001%,0)', '=PERMUT(-0.5,0)', '=PERMUT(3,-0.5)',
    '=ROUND(2.5,0)', '=ROUND(-2.5,0)', '=ROUND(1234,-2)', '=ROUND(3.14159,3)', '=ROUND(1.005,2)',
    '=ROUND(-1.005,2)', '=ROUND(2.675,2)', '=ROUND(1.15,1)', '=ROUND(0.285,2)', '=ROUND(-1250,-2)',
    '=ROUND(1E+20,0)', '=ROUND(2.345,1.9)',
    '=ROUNDUP(3.2,0)', '=ROUNDUP(-1.05,1)', '=ROUNDUP(1.01,1)', '=ROUNDUP(1.1,1)', '=ROUNDUP(1.001,1)',
    '=ROUNDUP(-1.001,1)', '=ROUNDUP(2.0001,0)', '=ROUNDUP(-2.0001,0)', '=ROUNDUP(1201,-2)', '=ROUNDUP(-1201,-2)',
    '=ROUNDUP(1E-20,0)', '=ROUNDUP(0.1+0.2,1)', '=ROUNDUP(1200,-2)', '=ROUNDUP(-2.5,1)', '=ROUNDUP(0,2)',
    '=ROUNDUP(3.14159,3)',
    '=ROUNDDOWN(-1.99,0)', '=ROUNDDOWN(3.789,2)', '=ROUNDDOWN(0.29,2)', '=ROUNDDOWN(-0.29,2)',
    '=ROUNDDOWN(1299,-2)', '=ROUNDDOWN(-1299,-2)', '=ROUNDDOWN(4.35,2)', '=ROUNDDOWN(2.5,1)',
    '=TRUNC(8.9)', '=TRUNC(-8.9)', '=TRUNC(3.14159,2)', '=TRUNC(0.29,2)',
    # More digits than a number holds leave it as it is.
    '=ROUND(-3,42)', '=ROUNDDOWN(1.75,42)', '=ROUNDUP(2.5,20)', '=ROUND(0.1,17)', '=TRUNC(-7.25,30)',
    '=CEILING(2.5,1)', '=CEILING(-2.5,1)', '=CEILING(-2.5,-1)', '=CEILING(4.42,0.05)', '=CEILING(4.4,0.05)',
    '=CEILING(5,0)', '=CEILING(2.5,-1)',
    '=FLOOR(2.5,1)', '=FLOOR(-2.5,1)', '=FLOOR(-2.5,-1)', '=FLOOR(-3,1)', '=FLOOR(-0.5,0.5)',
    '=FLOOR(1.58,0.1)', '=FLOOR(0.3,0.1)', '=FLOOR(2.5,-1)',
]

# Statistics and aggregates, logic and information.
STATISTICS_AND_LOGIC = [
    '=SUM(1,2,3)', '=SUM(1,"2",TRUE)', '=PRODUCT(2,3,4)', '=SUMSQ(3,4)', '=AVERAGE(1,2,3,4)', '=AVERAGE("a")',
    '=COUNT(1,"a",TRUE,2)', '=COUNTA(1,"a",TRUE)', '=MAX(1,5,3)', '=MIN(4,-2,7)', '=MAX("x")',
    '=MEDIAN(1,2,3,4)', '=MEDIAN(5,1,3)', '=MODE(1,2,2,3)', '=MODE(1,2,3)',
    '=STDEV(2,4,4,4,5,5,7,9)', '=STDEVP(2,4,4,4,5,5,7,9)', '=VAR(1,2,3,4)', '=VARP(1,2,3,4)',
    '=AND(TRUE,1)', '=OR(FALSE,0)', '=NOT(0)', '=IF(1,"x","y")', '=IF(0,1)', '=TRUE()', '=FALSE()',
    '=ISNUMBER(5)', '=ISTEXT("a")', '=ISNONTEXT(1)', '=ISEVEN(4)', '=ISODD(3)',
    '=ROW()', '=COLUMN()',
]

# Text: every function, counted in characters (the byte forms on texts of one byte a character).
TEXT = [
    '=CHAR(65)', '=CHAR(65.9)', '=CODE("A")', '=CODE("abc")', '=CODE("é")', '=CLEAN("a"&CHAR(7)&"b")',
    '=CONCATENATE("a",1,"b")', '=CONCATENATE("a",1,TRUE)',
    '=EXACT("abc","ABC")', '=EXACT("abc","abc")',
    '=FIND("b","abcb")', '=FIND("b","abcb",3)', '=FIND("B","abc")', '=FIND("","abc")', '=FIND("b","abc",0)',
    '=FINDB("c","abc")', '=LEFT("abc")', '=LEFT("abc",0)', '=LEFT("abc",5)', '=LEFT("abc",-1)',
    '=LEFTB("abc",2)', '=RIGHT("abc",2)', '=RIGHT("abc",5)', '=RIGHTB("abc",1)',
    '=LEN("abc")', '=LEN("")', '=LENB("abc")', '=LOWER("ÀBC")', '=UPPER("abc")',
    '=MID("abcde",2,3)', '=MID("abc",5,1)', '=MID("abc",1,0)', '=MIDB("abcde",2,2)',
    '=PROPER("hello wORLD 2nd")', '=PROPER("ÉCOLE")',
    '=REPLACE("abcdef",2,3,"X")', '=REPLACE("abc",4,0,"X")', '=REPLACE("abc",2,9,"X")', '=REPLACE("abc",9,1,"X")',
    '=REPLACEB("abcdef",2,3,"X")',
    '=REPT("ab",3)', '=REPT("ab",0)', '=REPT("ab",-1)', '=LEN(REPT("ab",16383))', '=LEN(REPT("ab",16384))',
    '=SUBSTITUTE("aaaa","a","bbb",2)', '=SUBSTITUTE("aaaa","a","bbb")', '=SUBSTITUTE("a-b-c","-","")',
    '=SUBSTITUTE("abc","x","y",1)', '=SUBSTITUTE("abc","","y")',
    '=TRIM("  a   b  ")',
]

# Dates and times; a serial made by a function is multiplied by 1, so that Calc writes it as a
# number rather than in a date format.
DATES = [
    '=DATE(2024,3,5)*1', '=DATE(2024,13,1)*1', '=DATE(2024,0,1)*1', '=DATE(2024,-1,1)*1', '=DATE(2024,1,32)*1',
    '=DATE(2024,1,0)*1', '=DATE(2024,14,-5)*1', '=DATE(2024.9,3.9,5.9)*1', '=DATE("2024",3,5)*1', '=DATE(-1,1,1)',
    '=DATE(24,1,1)*1', '=DATE(10000,1,1)*1',
    '=TIME(24,0,0)*1', '=TIME(12,30,0)*1', '=TIME(1,60,0)*24', '=TIME(25,0,0)*24', '=TIME(1,-30,0)*24',
    '=TIME(0,0,86401)*86400', '=TIME(0,-1,0)', '=TIME(0,0,-1)', '=TIME(-1,0,0)', '=TIME("a",0,0)',
    '=YEAR(45356)', '=MONTH(45356)', '=DAY(45356)', '=HOUR(0.75)', '=SECOND(45356.5)', '=YEAR(-1)', '=DAY(0)',
    '=SECOND(TIME(10,20,30))', '=MINUTE(TIME(10,20,30))', '=HOUR(TIME(23,59,59))', '=SECOND(0.999999999)',
    '=YEAR(DATE(2024,3,5))', '=YEAR("2024/3/5")', '=MINUTE("12:34")', '=MONTH("abc")', '=SECOND("abc")',
    '=DAY("abc")',
    '=WEEKDAY(45356)', '=WEEKDAY(45356,2)', '=WEEKDAY(45356,3)', '=WEEKDAY(45354)', '=WEEKDAY(45354,2)',
    '=WEEKDAY(45354,17)', '=WEEKDAY(45356,11)', '=WEEKDAY(45356,13)', '=WEEKDAY(45356,16)', '=WEEKDAY(45356,2.9)',
    '=WEEKDAY(-1)', '=WEEKDAY(45356,4)', '=WEEKDAY(45356,10)', '=WEEKDAY("abc")', '=WEEKDAY(45356,"x")',
    '=TODAY()=INT(NOW())',
]

# Annuities and depreciations.
FINANCIAL = [
    '=PMT(0.01,12,1000)', '=PMT(0.01,0,1000)', '=PMT(0,12,1200)', '=PMT(0.05,10,1000,0,1)',
    '=PMT(0.05,10,1000,500,2)', '=PMT(0.05,10,1000,0,-1)', '=PMT(0.05,10,1000,0,"abc")',
    '=FV(0.05,10,-100)', '=FV(0.05,10,-100,0,1)', '=FV(0,10,-100)', '=FV(0,10,-100,-50)',
    '=FV(0.05,10,-100,-1000,0.5)',
    '=PV(0.05,10,-100)', '=PV(0.05,10,-100,0,1)', '=PV(0.05,10,-100,200,1)', '=PV(0,10,-100)', '=PV(0,0,-100)',
    '=NPER(0.01,-100,1000)', '=NPER(0.01,-100,1000,0,1)', '=NPER(0,-100,1000)', '=NPER(0.01,0,1000)',
    '=NPER(0.01,100,1000)',
    '=SLN(1000,100,0)', '=SLN(1000,100,9)', '=SLN("1000",100,9)',
    '=SYD(1000,100,5,1)', '=SYD(1000,100,5,5)', '=SYD(1000,100,5,2.5)', '=SYD(1000,100,0,1)', '=SYD(1000,-1,5,1)',
    '=SYD(1000,100,5,6)', '=SYD(1000,100,5,0)',
    '=DDB(2400,300,10,1)', '=DDB(2400,300,10,10)', '=DDB(2400,300,1,1)', '=DDB(2400,300,10,1,0)',
    '=DDB(2400,300,10,1,1.5)', '=DDB(2400,300,10,2.5)', '=DDB(-1,300,10,1)', '=DDB(2400,300,10,0)',
    '=DDB(2400,300,10,11)', '=DDB(2400,300,1,2)',
    '=DB(1000000,100000,6,1,7)', '=DB(1000000,100000,6,2,7)', '=DB(1000000,100000,6,7,7)', '=DB(1000000,100000,6,6)',
    '=DB(1000000,100000,6,7)', '=DB(1000000,100000,6,8,7)', '=DB(-1,100,6,1)', '=DB(1000000,100000,6,0)',
    '=DB(1000000,100000,6,1,13)', '=DB(1000000,100000,6,1,0)', '=DB(1000000,100000,6,2.5,7)',
    '=DB(1000000,100000,1200,1000)', '=DB(0,100,6,2)', '=DB(1000000,0,6,1)',
]

# Comparisons and arithmetic of the formula itself.
OPERATORS = [
    '="abc"="ABC"', '=1="1"', '=1<"a"', '=ROUND(SUM(0.1,0.2),10)', '=2^10', '=-2^2', '=7/2', '=1/0',
    # Signs in a row nest, the double minus turning a truth value into a number.
    '=--1', '=---2', '=+-2', '=-+2', '=++2', '=2--1', '=2---1', '=--TRUE', '=-(-3)', '=--"4"',
    # Texts order by the collation of the locale, case ignored and accents counted.
    '="ä"<"b"', '="Z"<"ä"', '="apple"<"Banana"', '="a b"<"ab"', '="a-b"<"ab"', '="Äpfel">"apfel"', '="e"<"é"',
    '="é"<"f"', '="a"<="A"', '="A"<"a"', '="10"<"9"',
]

# Values in column B, from row 1 on, that the formulas below read: a number, number text, a
# boolean, an empty cell, negative number text, other text, a fraction, a date and time.
VALUES = [1, '2', True, None, '-3', 'abc', 2.5, datetime.datetime(2024, 3, 5, 18, 0)]

# Cells and ranges as arguments.
REFERENCES = [
    '=ABS(B5)', '=ABS(B4)', '=ABS(B6)', '=B1+B2', '=B3*2', '=B4=0', '=B4&"x"', '=ROUND(B7,0)', '=ROUND(B5,0)',
    '=MOD(B7,B1)', '=SQRT(B2)', '=CEILING(B7,B1)', '=EVEN(B3)', '=POWER(B7,B1+1)', '=FACT(B2)',
    '=ISBLANK(B4)', '=ISTEXT(B2)', '=LEN(B6)', '=--B1', '=--B3', '=-+-B7', '=SUM(--B3,1)',
    '=SUM(B1:B3)', '=COUNT(B1:B7)', '=COUNTA(B1:B7)', '=AVERAGE(B1:B7)', '=MAX(B1:B7)', '=MIN(B1:B7)',
    '=PRODUCT(B1:B7)', '=SUMSQ(B1:B7)', '=COUNTIF(B1:B7,">1")', '=COUNTIF(B1:B7,"a*")', '=SUMIF(B1:B7,">1")',
    # Whole columns and rows.
    '=COUNTA(B:B)', '=MAX(B:B)', '=COUNTIF(B:B,">1")', '=COUNTIF($B:B,"a*")', '=COUNTA(2:3)', '=ISREF(B:B)',
    '=COUNTIF(B1:B8,"<b")', '=COUNTIF(B1:B8,">Ä")', '=COUNTIF(B1:B8,">=ABC")',
    # A date cell.
    '=YEAR(B8)', '=MONTH(B8)*100+DAY(B8)', '=WEEKDAY(B8,2)', '=HOUR(B8)', '=B8*1', '=(INT(B8)-DATE(2024,1,1))*1',
]

# A range where a formula wants one value: a one-cell range is its cell; a range of one column
# (one row) beside the formula's row (column) is the cell in that row (column); any other range
# is #VALUE!, to the operators, the functions' value arguments, a condition and the IS functions.
RANGES = [
    '=B1:B1', '=B7:B7*2', '=-B7:B7', '=ABS(B5:B5)', '=LEN(B6:B6)', '=B6:B6&"x"', '=IF(B1:B1,"y","n")',
    '=B1:B1+B7:B7', '=SQRT(B7:B7*10)', '=B7:B7^2',
    '=B1:B2', '=B1:B2*2', '=-B1:B2', '=ABS(B1:B2)', '=LEN(B1:B2)', '=B1:B2&"x"', '=IF(B1:B2,1,2)', '=NOT(B1:B2)',
    '=B1:B2=1', '=B1:B2<5', '=DATE(B1:B2,1,1)', '=ISNUMBER(B1:B2)', '=ISTEXT(B1:B2)', '=ISNONTEXT(B1:B2)',
    '=ISBLANK(B1:B2)', '=ISREF(B1:B2)', '=COUNTIF(B1:B7,B1:B2)', '=A1:B2', '=SUM(B1:B2)+B1:B2',
    '=B:B*2', '=$B$1:$B$1000+1', '=LEN(B:B)', '=B:B&"x"', '=IF(B:B,"t","f")', '=ISTEXT(B:B)', '=ISNUMBER(B:B)',
    '=ISBLANK(B:B)', '=UPPER(B:B)', '=A1:B1*2', '=2:2',
]
# What column B holds beside some of them, for a column to stand for.
BESIDE = {'=B:B*2': 21, '=$B$1:$B$1000+1': 4, '=LEN(B:B)': 'abcd', '=B:B&"x"': 'y', '=IF(B:B,"t","f")': 0,
          '=ISTEXT(B:B)': 'q', '=ISNUMBER(B:B)': 'q', '=UPPER(B:B)': 'mixed'}

# An error given to a function or an operator is its result: literals, a name that names
# nothing, and an error reached through another function; the counting functions skip them.
ERRORS = [
    '=SUM(#N/A)', '=SUM(1,#N/A)', '=SUM(#REF!)', '=SUM(rate)', '=MAX(#REF!)', '=AVERAGE(#DIV/0!)',
    '=PRODUCT(2,#NUM!)', '=STDEV(1,#N/A,3)', '=MODE(#N/A,1,1)', '=SUM(B1:B3)+#N/A', '=rate',
    '=LEN(#N/A)', '=LEFT(#N/A)', '=CONCATENATE("a",#N/A)', '=ABS(#N/A)', '=ROUND(#VALUE!,1)', '=DATE(#N/A,1,1)',
    '=PMT(#N/A,1,1)', '=NOT(#N/A)', '=IF(#N/A,1,2)', '=IF(rate,1,2)', '=IF(IF(TRUE,#N/A),1,2)',
    '=IF(TRUE,#N/A,1)', '=IF(FALSE,#N/A,1)', '=1+#N/A', '=-#N/A', '=#N/A&"x"', '=#N/A="#N/A"', '=2^#NUM!',
    '=COUNT(1,#N/A)', '=COUNTA(#N/A)', '=ISNUMBER(#N/A)', '=ISREF(#REF!)', '=ISBLANK(#N/A)', '=AND(TRUE,#N/A)',
    # An error literal followed by an operator.
    '=#N/A/10', '=#N/A/0.1', '=#DIV/0!/2', '=#VALUE!/#N/A',
]

# Long formulas: chains of thousands of operands, up to 8,192 characters and beyond.
LONG = [
    '=' + '+'.join(['1'] * 4000),
    '=' + '+'.join(['10'] * 2731),
    '=' + '+'.join(['B1'] * 2000) + '-' + '*'.join(['B7', 'B1'] * 500),
    '=LEN(' + '&'.join(['"ab"'] * 1600) + ')',
]

FORMULAS = MATH + STATISTICS_AND_LOGIC + TEXT + DATES + FINANCIAL + OPERATORS + REFERENCES + RANGES + ERRORS + LONG

# Where our value differs from Calc's on purpose: the formula, our value and why.
ALLOWED = {
    '=FACT(171)': ('#NUM!', 'an overflow is a numeric error; Calc answers #VALUE!'),
    '=ATAN2(0,0)': ('#DIV/0!', 'the origin has no angle, as in Excel; Calc answers 0'),
    '=MODE(1,2,3)': ('#N/A', 'no value repeats, as in Excel; Calc answers #VALUE!'),
    '=SUM(1,"2",TRUE)': ('4', 'number text and a boolean typed as arguments count, as in Excel'),
    '=COUNT(1,"a",TRUE,2)': ('2', 'only numbers count; Calc counts a typed boolean too'),
    '=CODE("é")': ('233', 'the code of the first UTF-16 unit; Calc answers its first UTF-8 byte'),
    '=CONCATENATE("a",1,TRUE)': ('a1TRUE', 'a boolean joins as its worksheet name, as in Excel; Calc joins 1'),
    '=FIND("","abc")': ('1', 'an empty text is found at the start, as in Excel; Calc answers #VALUE!'),
    '=LEFT("abc",-1)': ('#VALUE!', 'a negative count is a value error, as in Excel; Calc answers Err:502'),
    '=REPT("ab",-1)': ('#VALUE!', 'a negative count is a value error, as in Excel; Calc answers Err:502'),
    '=REPLACE("abc",9,1,"X")': ('abc', 'a start past the end leaves the text as it is; Calc appends'),
    '=LEN(REPT("ab",16384))': ('#VALUE!', 'a result longer than a cell holds (32767) is a value error, as in '
                                          'Excel; Calc builds up to 268435455 characters'),
    '=DATE(24,1,1)*1': ('-685193', 'the year is taken as written; Calc reads 24 as 2024'),
    # A failure of these gives the empty value, which the cell holds as 0.
    '=TIME(-1,0,0)': ('0', 'a negative hour gives the empty value after its warning; Calc answers Err:502'),
    '=TIME("a",0,0)': ('0', 'an hour that is no number gives the empty value; Calc answers #VALUE!'),
    '=MINUTE("12:34")': ('0', 'a time-only text is no date; Calc reads it as a time'),
    '=MONTH("abc")': ('0', 'a text that is no date gives the empty value; Calc answers #VALUE!'),
    '=YEAR("2024/3/5")': ('2024', 'the sheet reads year/month/day text as a date; Calc under LC_ALL=C does not'),
    '=FV(0.05,10,-100,-1000,0.5)': ('2886.68388033233', 'the type counts by its whole part, 0 for 0.5; Calc takes '
                                                        'any value other than 0 as 1'),
    '=PV(0,0,-100)': ('#NUM!', 'no periods are refused, with or without interest; Calc answers 0'),
    '=SYD(1000,-1,5,1)': ('#NUM!', 'a negative salvage value is refused, as in Excel'),
    '=SYD(1000,100,5,6)': ('#NUM!', 'a period after the life has no charge, as in Excel; Calc answers 0'),
    '=SYD(1000,100,5,0)': ('#NUM!', 'a period before the first has no charge, as in Excel; Calc answers 360'),
    '=DDB(2400,300,10,11)': ('0', 'after the life the book value is at the salvage value; Calc refuses'),
    '=DDB(2400,300,1,2)': ('0', 'a rate of 1 leaves nothing for the second period; Calc refuses'),
    '=DB(1000000,0,6,1)': ('#NUM!', 'a salvage value of 0 is refused; Calc writes everything off'),
    # The aggregates skip boolean and text cells, as Excel does, where Calc counts a boolean as 1;
    # an empty cell counts as the number 0, where Excel and Calc pass it over.
    '=SUM(B1:B3)': ('1', 'the boolean and the text cell are not summed'),
    '=COUNT(B1:B7)': ('2', 'a boolean cell is not counted'),
    '=AVERAGE(B1:B7)': ('1.16666666666667', 'the empty cell counts as 0, the boolean not at all'),
    '=MIN(B1:B7)': ('0', 'the empty cell counts as 0'),
    '=PRODUCT(B1:B7)': ('0', 'the empty cell counts as 0'),
    '=SUMSQ(B1:B7)': ('7.25', 'the boolean cell is not squared'),
    # Errors that the functions skip by their own rule, where Calc gives the error or counts it.
    '=COUNTA(#N/A)': ('0', 'an error value is no value to count'),
    '=AND(TRUE,#N/A)': ('true', 'AND and OR pass over an error value as over an error cell'),
    '=ISBLANK(#N/A)': ('#VALUE!', 'an error value is no cell to test; Calc answers FALSE'),
}

# Calc's own names of errors that a workbook shows under the Excel name.
CALC_ERRORS = {'Err:502': '#NUM!', 'Err:504': '#VALUE!'}


def write(book):
    import openpyxl
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = 'cases'
    for row, formula in enumerate(FORMULAS, start=1):
        sheet.cell(row=row, column=1, value=formula)
        if formula in BESIDE:
            sheet.cell(row=row, column=2, value=BESIDE[formula])
    for row, value in enumerate(VALUES, start=1):
        if value is not None:
            sheet.cell(row=row, column=2, value=value)
    workbook.save(book)


def number(text):
    try:
        return float(text)
    except ValueError:
        return None


def same(calc, ours):
    a, b = number(calc), number(ours)
    if a is not None and b is not None:
        return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))
    if calc.upper() in ('TRUE', 'FALSE'):
        # Calc's truth values are the numbers 1 and 0 shown as TRUE and FALSE.
        if b is not None:
            return b == (1.0 if calc.upper() == 'TRUE' else 0.0)
        return calc.upper() == ours.upper()
    return calc == ours


def compare(calc_csv, ours_file):
    with open(calc_csv, newline='', encoding='utf-8') as f:
        calc = [row[0] if row else '' for row in csv.reader(f)]
    with open(ours_file, encoding='utf-8') as f:
        ours = f.read().split('\n')
    if ours and ours[-1] == '':
        ours.pop()
    problems = []
    if len(calc) != len(FORMULAS) or len(ours) != len(FORMULAS):
        problems.append('%d formulas, %d Calc values, %d of ours' % (len(FORMULAS), len(calc), len(ours)))
    for formula, theirs, mine in zip(FORMULAS, calc, ours):
        theirs = CALC_ERRORS.get(theirs, theirs)
        if formula in ALLOWED:
            allowed, why = ALLOWED[formula]
            if not same(allowed, mine):
                problems.append('%s: ours %s, allowed %s (%s)' % (formula, mine, allowed, why))
            elif same(theirs, mine):
                problems.append('%s: Calc now agrees (%s); the allowance is stale' % (formula, theirs))
        elif not same(theirs, mine):
            problems.append('%s: Calc %s, ours %s' % (formula, theirs, mine))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'write':
        write(sys.argv[2])
        sys.exit(0)
    if len(sys.argv) == 4 and sys.argv[1] == 'compare':
        sys.exit(compare(sys.argv[2], sys.argv[3]))
    print(__doc__)
    sys.exit(2)

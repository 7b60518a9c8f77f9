// The texts of --help: what each command does and examples to copy.
#pragma once

namespace MafcCli {

inline constexpr const char* kProgramDescription =
    "Converts between the sensitivity d' and the proportion correct Pc of a\n"
    "K-alternative forced-choice task (equal-variance Gaussian model).";

inline constexpr const char* kMainFooter =
    "Examples:\n"
    "  mafc pc -k 2 1                             Pc for d' = 1, K = 2: 0.76025\n"
    "  mafc dprime -k 4 0.9                       d' for Pc = 0.9, K = 4: 2.4516\n"
    "  mafc dprime -k 2 --digits 17 0.76          the same to 17 digits\n"
    "  mafc pc -k 2 --error-rate 8                1 - Pc for d' = 8: 7.7086E-9\n"
    "  mafc pc -k 2 --model window 1              as the calculator window gives it\n"
    "  mafc pc --input data.csv > out.csv         a CSV with columns k and dprime\n"
    "  mafc table -k 2,3,4,8 --pc 0.5:0.99:0.01   a table of d'\n"
    "\n"
    "Numbers use '.' as the decimal separator in every locale.\n"
    "--model precise (the default) computes in double precision, to full\n"
    "accuracy, for any Pc strictly between 0 and 1: the numbers to quote.\n"
    "--model window reproduces the calculator window bit for bit, its bracket\n"
    "for d' between -2.5 and 9 included, with up to 18 digits.\n"
    "Exit status: 0 all converted, 1 some value or row failed, 2 usage error,\n"
    "3 the output could not be written (a full disk, a closed stdout).\n"
    "Run 'mafc COMMAND --help' for the options of a command.";

inline constexpr const char* kConversionFormatHelp =
    "Output: text (one result per line; a table from --input keeps its own dialect), or csv "
    "or tsv (a header, the value, the result and an error column; a table changes dialect)";

inline constexpr const char* kPcFooter =
    "Without values, reads them one per line from --input FILE or standard\n"
    "input.  A CSV or TSV input whose first row names the columns k and dprime\n"
    "is converted row by row, each row with its own K (then -k is not given);\n"
    "every row is written back with the columns pc and error added.  A value\n"
    "that fails leaves its line (or pc cell) empty and says why on stderr (or\n"
    "in the error column); the others are still converted.  With --error-rate\n"
    "the result is 1 - Pc, computed directly so that it keeps its digits when\n"
    "Pc is close to 1, in a column error_rate.  CSV and TSV (a table, or\n"
    "--format csv|tsv) show the fewest digits that read back as the same\n"
    "number unless --digits is given; text shows 5.\n"
    "\n"
    "Examples:\n"
    "  mafc pc -k 2 1                   0.76025\n"
    "  mafc pc -k 2 --digits 17 1       0.76024993890652326\n"
    "  mafc pc -k 2 --error-rate 20     1.0442E-45\n"
    "  mafc pc -k 4 -1 0 1 2            one Pc per line; negative d' work as is\n"
    "  mafc pc -k 2 -- -.5              but one starting with \"-.\" needs \"--\"\n"
    "  printf '0\\n1\\n2\\n' | mafc pc -k 10\n"
    "  mafc pc --input data.csv         k,dprime rows -> k,dprime,pc,error\n"
    "  mafc pc -k 2 --format csv 0 1    k,dprime,pc,error rows";

inline constexpr const char* kDPrimeFooter =
    "Without values, reads them one per line from --input FILE or standard\n"
    "input.  A CSV or TSV input whose first row names the columns k and pc is\n"
    "converted row by row, each row with its own K (then -k is not given);\n"
    "every row is written back with the columns dprime and error added.  A\n"
    "value that fails leaves its line (or dprime cell) empty and says why on\n"
    "stderr (or in the error column); the others are still converted.  CSV\n"
    "and TSV (a table, or --format csv|tsv) show the fewest digits that read\n"
    "back as the same number unless --digits is given; text shows 5.\n"
    "\n"
    "Any Pc strictly between 0 and 1 is converted.  A Pc too close to 1 to be\n"
    "written as a double is given as its error rate 1 - Pc with\n"
    "--from-error-rate (a table's column error_rate).  With --model window, d'\n"
    "is bracketed between -2.5 and 9 and then solved for, exactly as the\n"
    "calculator window does; a Pc not above the Pc at d' = -2.5, or not below\n"
    "the Pc at d' = 9, is reported with that bound.\n"
    "\n"
    "Examples:\n"
    "  mafc dprime -k 2 0.76            0.99886\n"
    "  mafc dprime -k 4 0.25 0.5 0.9    one d' per line\n"
    "  mafc dprime -k 2 0.01            -3.29 (the window refuses it)\n"
    "  mafc dprime -k 2 --from-error-rate 1e-20\n"
    "  mafc dprime -k 2 --model window --digits 18 0.9\n"
    "  mafc dprime --input data.tsv     k<TAB>pc rows -> k, pc, dprime, error";

inline constexpr const char* kTableFooter =
    "Rows and columns are comma-separated lists; a row item may be a range\n"
    "start:stop:step, stepped in exact decimal arithmetic (0.5:0.99:0.01 gives\n"
    "0.5, 0.51, ..., 0.99).  With --model window, cells whose Pc the window's\n"
    "search cannot convert for that K are marked \"-\" in text and \"NA\" in\n"
    "CSV and TSV.  CSV and TSV show the fewest digits that read back as the\n"
    "same number unless --digits is given; text shows 5.  Write a list that starts with \"-.\" with \"=\": --dprime=-.5:1:0.5.\n"
    "\n"
    "Examples:\n"
    "  mafc table -k 2,3,4,8,10,100,1000 --pc 0.5:0.99:0.01\n"
    "  mafc table -k 2,4 --dprime 0:5:0.25 --format csv > pc.csv\n"
    "  mafc table -k 2 --pc 0.6,0.7,0.75:0.95:0.05 --digits 8";

}  // namespace MafcCli

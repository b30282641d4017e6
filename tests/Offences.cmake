# code_text(<out> <source>): a source's text as the checks read it. What a
# comment says is no offence, so comments are taken out (their lines stay
# counted); semicolons would split the text into a list when it is passed on
# as an argument, so they become commas.
function(code_text out source)
    file(READ "${source}" text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REPLACE ";" "," text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# offences(<out> <text> <shown> <pattern> <what>): the checks' way of naming
# where each offence is. Appends "<shown>:<line>: <what>" to the list `out` for
# each match of `pattern` in `text` (a file's text with its semicolons taken
# out, as they would split it into a list).
function(offences out text shown pattern what)
    set(found ${${out}})
    set(rest "${text}")
    set(consumed 0)
    string(REGEX MATCH "${pattern}" match "${rest}")
    while(NOT match STREQUAL "")
        string(FIND "${rest}" "${match}" at)
        string(SUBSTRING "${text}" 0 ${consumed} before)
        string(SUBSTRING "${rest}" 0 ${at} lead)
        string(APPEND before "${lead}")
        string(REGEX MATCHALL "\n" breaks "${before}")
        list(LENGTH breaks line)
        math(EXPR line "${line} + 1")
        list(APPEND found "${shown}:${line}: ${what}")
        string(LENGTH "${match}" length)
        math(EXPR skip "${at} + ${length}")
        math(EXPR consumed "${consumed} + ${skip}")
        string(SUBSTRING "${rest}" ${skip} -1 rest)
        string(REGEX MATCH "${pattern}" match "${rest}")
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# SPDX-License-Identifier: MIT
# programs.jq: what a shell script runs, read from shfmt's syntax tree
# (shfmt --tojson), one line each, tab-separated:
#   def FUNCTION                  a function the file defines
#   call WHERE NAME               a command named NAME, run in the function
#                                 WHERE (- for the file's top level)
#   maybe WHERE NAME              a word that is the command's name if it
#                                 names a program: the one after a leading
#                                 "${array[@]}", which may be a prefix
#                                 (sudo env ...) or a program with options
#   source WHERE PATH             a file sourced there (?PATH: the literal
#                                 end of a path built from variables)
# A command's name is its first word when that is literal; the wrappers
# below are named themselves and then the command they run (past their
# options and their fixed arguments).

# The word's text when it is literal (quotes included), "@ARRAY@" for a
# lone array expansion, else null.
def lit:
  def part:
    if .Type == "Lit" or .Type == "SglQuoted" then .Value
    elif .Type == "DblQuoted" then
      ([(.Parts // [])[] | part] | if any(. == null) then null else join("") end)
    else null end;
  if (.Parts | length) == 1 and
     ((.Parts[0].Type == "ParamExp" and .Parts[0].Index != null) or
      (.Parts[0].Type == "DblQuoted" and (.Parts[0].Parts | length) == 1 and
       .Parts[0].Parts[0].Type == "ParamExp" and .Parts[0].Parts[0].Index != null))
  then "@ARRAY@"
  else [.Parts[] | part] | if any(. == null) then null else join("") end end;

# The literal end of a word: for a sourced path such as "$dir/scripts/lib/needs.sh".
def tail_lit:
  [.. | objects | select(.Type == "Lit") | .Value] | last // "";

# Each wrapper: the options that take a value, how many fixed arguments
# precede the command, whether it takes VAR=value words, and whether a
# number there (a descriptor) means there is no command.
def wrappers: {
  "env": {argopts: ["-u", "-C", "-S"], fixed: 0, assigns: true},
  "sudo": {argopts: ["-u", "-g", "-C", "-D", "-h", "-p", "-U"], fixed: 0},
  "timeout": {argopts: ["-k", "-s"], fixed: 1},
  "exec": {argopts: ["-a"], fixed: 0},
  "command": {argopts: [], fixed: 0},
  "nice": {argopts: ["-n"], fixed: 0},
  "nohup": {argopts: [], fixed: 0},
  "setsid": {argopts: [], fixed: 0},
  "stdbuf": {argopts: ["-i", "-o", "-e"], fixed: 0},
  "ionice": {argopts: ["-c", "-n"], fixed: 0},
  "taskset": {argopts: [], fixed: 1},
  "xvfb-run": {argopts: ["-s", "-n", "-e", "-f", "-w", "-p"], fixed: 0},
  "flock": {argopts: ["-w", "-E"], fixed: 1, fdstop: true},
  "faketime": {argopts: ["-f", "-m"], fixed: 1},
  "xargs": {argopts: ["-I", "-n", "-P", "-d", "-L", "-s", "-E", "-a"], fixed: 0},
  "strace": {argopts: ["-e", "-o", "-p", "-s", "-u", "-E", "-P", "-b", "-I", "-O", "-S", "-X"], fixed: 0},
  "valgrind": {argopts: [], fixed: 0},
  "emcmake": {argopts: [], fixed: 0},
  "emmake": {argopts: [], fixed: 0},
  "dbus-run-session": {argopts: [], fixed: 0}
};

# The names run by a command whose words are the input array.
def names:
  def unwrap($wrapper):
    def go($fixed):
      if length == 0 then empty
      elif .[0] == "--" then .[1:] | go($fixed)
      elif .[0] != null and (.[0] | startswith("-")) and .[0] != "-" then
        .[0] as $option
        | if ($wrapper.argopts | any(. == $option)) then .[2:] else .[1:] end | go($fixed)
      elif ($wrapper.assigns // false) and .[0] != null and (.[0] | test("^[A-Za-z_][A-Za-z0-9_]*=")) then
        .[1:] | go($fixed)
      elif $fixed > 0 then
        if ($wrapper.fdstop // false) and .[0] != null and (.[0] | test("^[0-9]+$")) then empty
        else .[1:] | go($fixed - 1) end
      else names end;
    go($wrapper.fixed);
  if length == 0 then empty
  else .[0] as $name
    | if $name == "@ARRAY@" then
        if (.[1] // null) != null and .[1] != "@ARRAY@" then "?" + .[1] else empty end
      elif $name == null then empty
      elif $name == "command" and ((.[1] // "") | test("^-[vV]")) then empty
      elif wrappers | has($name) then $name, (.[1:] | unwrap(wrappers[$name]))
      else $name end
  end;

def walk_in($where):
  if type == "object" then
    if .Type == "FuncDecl" then
      .Name.Value as $name | "def\t\($name)", (.Body | walk_in($name))
    elif .Type == "CallExpr" then
      ([(.Args // [])[] | lit]) as $words
      | (if ($words[0] == "." or $words[0] == "source") and (.Args | length) > 1 then
           "source\t\($where)\t\($words[1] // ("?" + (.Args[1] | tail_lit)))"
         else $words | names
           | if startswith("?") then "maybe\t\($where)\t\(.[1:])" else "call\t\($where)\t\(.)" end end),
        ((.Args // []), (.Assigns // []) | walk_in($where))
    else .[] | walk_in($where) end
  elif type == "array" then .[] | walk_in($where)
  else empty end;

walk_in("-")

# Argument checks for the scripts, sourced by them after setting `script` to their name. Each
# check prints one line, "<script>: <what is wrong>", and exits 2.

# whole NAME VALUE MIN MAX: VALUE is a whole number from MIN to MAX.
whole() {
  if ! [[ "$2" =~ ^[0-9]{1,10}$ ]] || ((10#$2 < $3 || 10#$2 > $4)); then
    echo "$script: $1 \"$2\" is not a whole number $3 to $4" >&2
    exit 2
  fi
}

# valued OPTION COUNT: the option has a value after it (COUNT is what is left of "$@").
valued() {
  if (($2 < 2)); then
    echo "$script: $1 needs a value" >&2
    exit 2
  fi
}

# built PATH: the game is built there.
built() {
  if [ ! -x "$1" ]; then
    echo "$script: no program at $1; run scripts/build first" >&2
    exit 2
  fi
}

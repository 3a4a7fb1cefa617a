# What the real-window tests of the report sender share, sourced after
# desktop_helpers.sh (with `program` set to the report sender's test
# program and `work` made):
#
#   start_sender    runs the program, reading commands from file descriptor 3
#                   and saying what it shows in $work/errors.log; its reports
#                   go to a port of this machine where nothing listens, so a
#                   send fails at once and the status strip stays until
#                   Cancel. Waits for its first status and its window, and
#                   sets `sender` to the window.
#   said PATTERN    whether the program has said a line that matches
#   sized W H       whether the sender's window is W x H

start_sender() {
    mkdir -p "$work/tmp" "$work/config"
    mkfifo "$work/commands"
    TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" \
        "$program" "http://127.0.0.1:1/contactus/emailsupport.php" \
        <"$work/commands" 2>"$work/errors.log" &
    pid=$!
    exec 3>"$work/commands"
    wait_until "the sender's first status" said "^sender test: status 0 size 500x500 "
    wait_until "report sender window" find_window "Error Report Sender"
    sender=$found
}

said() { grep -q "$1" "$work/errors.log"; }

sized() {
    window_geometry "$sender"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}

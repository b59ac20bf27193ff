"""One Gomocup brain driven through pipes: lines written to its standard
input, replies read from its standard output with a deadline. A reply is
the next line that is not MESSAGE, DEBUG or INFO (the brain's comments and
its analysis lines)."""
import os
import select
import subprocess
import time

SKIPPED = ("MESSAGE", "DEBUG", "INFO")
# After END a brain gets this long to leave before it is killed.
END_GRACE_S = 0.5


class BrainCrashed(Exception):
    """The brain's process ended or closed its pipes."""


class BrainLate(Exception):
    """No reply before the deadline."""


class Brain:
    def __init__(self, command):
        self.command = command
        self.buffer = b""
        self.messages, self.info = [], []
        # A session of its own: Ctrl-C on the runner's terminal must not
        # reach the brains, or an interrupted game would look like a crash.
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0, start_new_session=True)

    def send(self, *lines):
        """Writes the lines; returns the monotonic time the last byte left."""
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines).encode())
        except (BrokenPipeError, OSError):
            raise BrainCrashed("the brain closed its input") from None
        return time.monotonic()

    def _line(self, deadline):
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise BrainLate()
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise BrainCrashed("the brain ended (exit code %s)" % self.proc.poll())
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode(errors="replace").strip()

    def reply(self, deadline):
        """(line, monotonic time it was complete): the next line that
        answers a command. The MESSAGE and INFO lines before it are kept in
        self.messages and self.info until the next call."""
        self.messages, self.info = [], []
        while True:
            line = self._line(deadline)
            kind = line.split(" ", 1)[0].upper()
            if kind in SKIPPED:
                if kind == "MESSAGE":
                    self.messages.append(line)
                elif kind == "INFO":
                    self.info.append(line)
                continue
            if line:
                return line, time.monotonic()

    def close(self):
        """END, a moment to leave, then kill."""
        try:
            if self.proc.poll() is None:
                self.proc.stdin.write(b"END\n")
            self.proc.stdin.close()
        except OSError:
            pass
        if self.proc.poll() is None:
            try:
                self.proc.wait(END_GRACE_S)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()

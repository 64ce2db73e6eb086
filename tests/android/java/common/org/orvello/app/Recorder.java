package org.orvello.app;

import java.util.ArrayList;
import java.util.List;

// What the stand-ins of the app's Java part were asked, and the threads on which they answer, as an SDK
// answers on threads of its own.
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answers = new ArrayList<>();

    private Recorder() {}

    // As the app's activity does at start: loads the game's native library.
    public static void loadLibrary() {
        System.loadLibrary("orvello_android");
    }

    // Records Class.method(arguments): numbers bare, texts in double quotes.
    static synchronized void record(String method, Object... arguments) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) line.append(", ");
            Object argument = arguments[i];
            if (argument instanceof String) line.append('"').append(argument).append('"');
            else line.append(argument);
        }
        calls.add(line.append(')').toString());
    }

    // The calls since the last take, one a line; every code unit outside ASCII written as \\uXXXX, so the
    // test sees exactly the UTF-16 that arrived.
    public static synchronized String take() {
        StringBuilder out = new StringBuilder();
        for (String call : calls) {
            if (out.length() > 0) out.append('\n');
            for (char c : call.toCharArray()) {
                if (c < 0x80) out.append(c);
                else out.append(String.format("\\u%04x", (int) c));
            }
        }
        calls.clear();
        return out.toString();
    }

    static void answer(Runnable task) {
        Thread thread = new Thread(task, "sdk-answer");
        thread.setDaemon(true);
        synchronized (Recorder.class) {
            answers.add(thread);
        }
        thread.start();
    }

    // Waits until every answer given so far (and those they gave) has been delivered.
    public static void awaitAnswers() throws InterruptedException {
        while (true) {
            Thread next;
            synchronized (Recorder.class) {
                if (answers.isEmpty()) return;
                next = answers.remove(0);
            }
            next.join();
        }
    }

    // Threads the VM knows, native threads attached to it included.
    public static int liveThreads() {
        return Thread.getAllStackTraces().size();
    }
}

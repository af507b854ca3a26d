package net.halvo.vornix.player;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.function.IntConsumer;

/**
 * Ctrl+C and SIGTERM as the player's own events instead of the JVM's
 * shutdown, so that the run can end with its summary and a status of its
 * choosing even while a script does not return. The JDK's signal interface
 * (module jdk.unsupported) is reached by reflection: javac warns on every
 * direct use of it.
 */
final class Signals {
    private Signals() {}

    /**
     * Calls `handler` with the signal's number, on a thread of the JVM's, for
     * each of the named signals ("INT", "TERM"). Answers false when the JDK
     * offers no way to (the JVM's own shutdown then stays in place).
     */
    static boolean handle(IntConsumer handler, String... names) {
        try {
            Class<?> signalClass = Class.forName("sun.misc.Signal");
            Class<?> handlerClass = Class.forName("sun.misc.SignalHandler");
            Method number = signalClass.getMethod("getNumber");
            InvocationHandler call = (proxy, method, args) -> {
                if (method.getName().equals("handle")) {
                    handler.accept((Integer) number.invoke(args[0]));
                    return null;
                }
                if (method.getName().equals("hashCode")) return System.identityHashCode(proxy);
                if (method.getName().equals("equals")) return proxy == args[0];
                return "player signal handler";
            };
            Object proxy = Proxy.newProxyInstance(Signals.class.getClassLoader(), new Class<?>[] {handlerClass}, call);
            Method install = signalClass.getMethod("handle", signalClass, handlerClass);
            for (String name : names) {
                install.invoke(null, signalClass.getConstructor(String.class).newInstance(name), proxy);
            }
            return true;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return false;
        }
    }

    static String name(int number) {
        switch (number) {
            case 2: return "SIGINT";
            case 15: return "SIGTERM";
            default: return "signal " + number;
        }
    }
}

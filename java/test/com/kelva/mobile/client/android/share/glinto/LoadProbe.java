package com.kelva.mobile.client.android.share.glinto;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/**
 * Run in a child JVM: loads the library, then says for each model class named in the
 * arguments whether its destructor native is bound. Refers to no class of the package
 * directly, so that any of them may be missing from the class path.
 */
public final class LoadProbe {
    private LoadProbe() {
    }

    public static void main(String[] args) throws Exception {
        try {
            System.loadLibrary("kelva_glinto");
        } catch (Throwable t) {
            System.out.println("load failed: " + t);
            return;
        }
        System.out.println("loaded");
        for (String name : args) {
            Class<?> c = Class.forName(Natives.PACKAGE.replace('/', '.') + name);
            var constructor = c.getDeclaredConstructor(long.class);
            constructor.setAccessible(true);
            Object model = constructor.newInstance(0L);
            Method destructor = c.getDeclaredMethod("native_destructor", long.class);
            destructor.setAccessible(true);
            try {
                destructor.invoke(model, 0L);
                System.out.println("bound " + name);
            } catch (InvocationTargetException e) {
                System.out.println((e.getCause() instanceof UnsatisfiedLinkError ? "unbound " : "failed ") + name);
            }
        }
    }
}

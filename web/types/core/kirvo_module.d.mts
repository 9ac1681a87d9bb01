// The core module's shape as the page uses it (emscripten's ES module).
export interface KirvoModule {
  cwrap(name: string, returns: string | null, args: string[]): (...args: any[]) => any;
  HEAP32: Int32Array;
}
export default function createKirvoModule(options?: object): Promise<KirvoModule>;

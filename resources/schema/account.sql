-- Account database (one file per account set): master data, employees, plans, work
-- records, wages, operators and settings, with the views the windows read and edit.

-- Conventions: date-times are TEXT 'yyyy-MM-dd HH:mm:ss' in local time (the CHECKs
-- refuse any other form); money is REAL written rounded to 4 decimals; yes/no is
-- INTEGER 0/1; text widths are CHECK(length(col) <= n), kept as separate CHECKs so a
-- failure names the column that is too long.

-- Password record written by the data layer.
CREATE TABLE dbinfo (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- ---------------------------------------------------------------------------
-- Administration and identity
-- ---------------------------------------------------------------------------

CREATE TABLE account (
    name TEXT CHECK (length(name) <= 50),
    memo TEXT
);

CREATE TABLE company (
    name       TEXT CHECK (length(name) <= 50),
    short_name TEXT CHECK (length(short_name) <= 50),
    address    TEXT CHECK (length(address) <= 50),
    tel        TEXT CHECK (length(tel) <= 50),
    fax        TEXT CHECK (length(fax) <= 50),
    manager    TEXT CHECK (length(manager) <= 50),
    account    TEXT CHECK (length(account) <= 50),
    picture    BLOB
);

CREATE TABLE backup (
    backuppath TEXT CHECK (length(backuppath) <= 255),
    auto       INTEGER NOT NULL DEFAULT 0 CHECK (auto IN (0, 1))
);

CREATE TABLE bumen (
    bm INTEGER,
    mc TEXT CHECK (length(mc) <= 50)
);
CREATE INDEX bumen_bm ON bumen (bm);
CREATE INDEX bumen_mc ON bumen (mc);

-- kl holds an argon2id hash string (or '' for no password), hence wider than the
-- 12 characters a password may have; the password window checks that limit.
CREATE TABLE czy (
    bm    INTEGER PRIMARY KEY AUTOINCREMENT,
    xm    TEXT CHECK (length(xm) <= 8),
    kl    TEXT CHECK (length(kl) <= 128),
    bumen INTEGER
);
CREATE INDEX czy_bumen ON czy (bumen);
CREATE INDEX czy_xm ON czy (xm);

-- Column order matters: rows are also inserted without a column list.
CREATE TABLE modules (
    actionname TEXT CHECK (length(actionname) <= 50),
    name       TEXT CHECK (length(name) <= 50),
    actor      INTEGER
);
CREATE INDEX modules_actionname ON modules (actionname);
CREATE INDEX modules_actor ON modules (actor);

CREATE TABLE permission (
    empid      INTEGER,
    actionname TEXT CHECK (length(actionname) <= 50)
);
CREATE INDEX permission_empid ON permission (empid, actionname);

-- ---------------------------------------------------------------------------
-- Reference lists
-- ---------------------------------------------------------------------------

CREATE TABLE chejian (
    dm  TEXT NOT NULL PRIMARY KEY CHECK (dm <> '') CHECK (length(dm) <= 3),
    mc  TEXT CHECK (length(mc) <= 20),
    fzr TEXT CHECK (length(fzr) <= 8),
    bz  TEXT CHECK (length(bz) <= 50)
);
CREATE INDEX chejian_mc ON chejian (mc);

CREATE TABLE bank (
    id   TEXT NOT NULL PRIMARY KEY CHECK (id <> '') CHECK (length(id) <= 3),
    name TEXT CHECK (length(name) <= 50)
);

CREATE TABLE jg (
    id   TEXT NOT NULL PRIMARY KEY CHECK (id <> '') CHECK (length(id) <= 3),
    name TEXT CHECK (length(name) <= 10)
);

CREATE TABLE mz (
    id   TEXT NOT NULL PRIMARY KEY CHECK (id <> '') CHECK (length(id) <= 3),
    name TEXT CHECK (length(name) <= 10)
);

CREATE TABLE gwgz (
    id   TEXT NOT NULL PRIMARY KEY CHECK (id <> '') CHECK (length(id) <= 3),
    name TEXT CHECK (length(name) <= 50),
    gx   TEXT CHECK (length(gx) <= 30)
);

-- ---------------------------------------------------------------------------
-- Products, processes and plans
-- ---------------------------------------------------------------------------

CREATE TABLE pinming (
    dm   TEXT NOT NULL PRIMARY KEY CHECK (dm <> '') CHECK (length(dm) <= 20),
    mc   TEXT CHECK (length(mc) <= 20),
    jldw TEXT CHECK (length(jldw) <= 12),
    dj   REAL DEFAULT 0,
    bz   TEXT CHECK (length(bz) <= 50)
);

CREATE TABLE workproc (
    id   TEXT NOT NULL PRIMARY KEY CHECK (id <> '') CHECK (length(id) <= 30),
    name TEXT CHECK (length(name) <= 50),
    ckdj REAL DEFAULT 0
);

-- A product's processes belong to it: deleting the product deletes them, and a
-- changed product code carries them along. A process row needs an existing product.
CREATE TABLE pmgx (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    pmdm    TEXT REFERENCES pinming (dm) ON DELETE CASCADE ON UPDATE CASCADE
                 CHECK (length(pmdm) <= 20),
    gxdm    TEXT CHECK (length(gxdm) <= 30),
    gxmc    TEXT CHECK (length(gxmc) <= 50),
    dj      REAL,
    mrbzgzl REAL DEFAULT 0
);
CREATE UNIQUE INDEX pmgx_pmdm_gxdm ON pmgx (pmdm, gxdm);
CREATE INDEX pmgx_gxdm ON pmgx (gxdm);

-- rq is the plan date as eight digits yyyymmdd.
CREATE TABLE plan (
    id       TEXT NOT NULL PRIMARY KEY CHECK (id <> '') CHECK (length(id) <= 50),
    rq       TEXT CHECK (length(rq) <= 8),
    dep_id   TEXT CHECK (length(dep_id) <= 3),
    bz       TEXT,
    finished INTEGER NOT NULL DEFAULT 0 CHECK (finished IN (0, 1))
);
CREATE INDEX plan_rq ON plan (rq);
CREATE INDEX plan_finished ON plan (finished);

CREATE TABLE workplan (
    ID       TEXT CHECK (length(ID) <= 20),
    pmdm     TEXT CHECK (length(pmdm) <= 20),
    amount   REAL,
    memo     TEXT,
    finished INTEGER NOT NULL DEFAULT 0 CHECK (finished IN (0, 1)),
    makedate TEXT DEFAULT (datetime('now', 'localtime'))
             CHECK (makedate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]')
);
CREATE INDEX workplan_id_pmdm ON workplan (ID, pmdm);
CREATE INDEX workplan_pmdm ON workplan (pmdm);
CREATE INDEX workplan_finished ON workplan (finished);

-- ---------------------------------------------------------------------------
-- Employees
-- ---------------------------------------------------------------------------

-- bh is the number users know and type: required and unique. xm is required.
-- A workshop, bank or native place in use cannot be deleted (NO ACTION keys, so the
-- data layer can find the holding table by deferring the check).
CREATE TABLE zgqk (
    xh     INTEGER PRIMARY KEY AUTOINCREMENT,
    bh     TEXT NOT NULL CHECK (bh <> '') CHECK (length(bh) <= 15),
    xm     TEXT NOT NULL CHECK (xm <> '') CHECK (length(xm) <= 8),
    xb     TEXT CHECK (length(xb) <= 2),
    sr     TEXT CHECK (sr GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    sfzh   TEXT CHECK (length(sfzh) <= 18),
    jtzz   TEXT CHECK (length(jtzz) <= 50),
    gddh   TEXT CHECK (length(gddh) <= 20),
    yddh   TEXT CHECK (length(yddh) <= 20),
    yb     TEXT CHECK (length(yb) <= 6),
    gzsj   TEXT CHECK (gzsj GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    mz     TEXT CHECK (length(mz) <= 3),
    zt     TEXT DEFAULT '在职' CHECK (length(zt) <= 6),
    bz     TEXT,
    photo  BLOB,
    czr    TEXT CHECK (length(czr) <= 8),
    cjdm   TEXT REFERENCES chejian (dm) CHECK (length(cjdm) <= 3),
    jg     TEXT REFERENCES jg (id) CHECK (length(jg) <= 3),
    shbxhm TEXT CHECK (length(shbxhm) <= 30),
    gwgz   TEXT CHECK (length(gwgz) <= 3),
    xykh   TEXT CHECK (length(xykh) <= 30),
    bank   TEXT REFERENCES bank (id) CHECK (length(bank) <= 3)
);
CREATE UNIQUE INDEX zgqk_bh ON zgqk (bh);
CREATE INDEX zgqk_cjdm ON zgqk (cjdm, bh);
CREATE INDEX zgqk_jg ON zgqk (jg);
CREATE INDEX zgqk_bank ON zgqk (bank);
CREATE INDEX zgqk_zt ON zgqk (zt);

-- An empty code means "none": store it as NULL, so that it needs no matching list
-- row and filters on "is null" find the employee. Immediate foreign keys are checked
-- when the whole statement ends, after these triggers have run.
CREATE TRIGGER zgqk_empty_codes_insert AFTER INSERT ON zgqk
WHEN NEW.cjdm = '' OR NEW.bank = '' OR NEW.jg = '' OR NEW.mz = '' OR NEW.gwgz = ''
BEGIN
    UPDATE zgqk
    SET cjdm = nullif(cjdm, ''), bank = nullif(bank, ''), jg = nullif(jg, ''),
        mz = nullif(mz, ''), gwgz = nullif(gwgz, '')
    WHERE xh = NEW.xh;
END;

CREATE TRIGGER zgqk_empty_codes_update AFTER UPDATE OF cjdm, bank, jg, mz, gwgz ON zgqk
WHEN NEW.cjdm = '' OR NEW.bank = '' OR NEW.jg = '' OR NEW.mz = '' OR NEW.gwgz = ''
BEGIN
    UPDATE zgqk
    SET cjdm = nullif(cjdm, ''), bank = nullif(bank, ''), jg = nullif(jg, ''),
        mz = nullif(mz, ''), gwgz = nullif(gwgz, '')
    WHERE xh = NEW.xh;
END;

-- ---------------------------------------------------------------------------
-- Work records. Each belongs to an employee (zgxh = zgqk.xh) and goes with it.
-- yxbz is 1 while unpaid; payment sets it to 0 and writes the batch into pc.
-- ---------------------------------------------------------------------------

CREATE TABLE jjgzl (
    xh     INTEGER PRIMARY KEY AUTOINCREMENT,
    zgxh   INTEGER REFERENCES zgqk (xh) ON DELETE CASCADE,
    jhdm   TEXT CHECK (length(jhdm) <= 20),
    pmdm   TEXT REFERENCES pinming (dm) CHECK (length(pmdm) <= 20),
    gxdm   TEXT CHECK (length(gxdm) <= 30),
    cjdm   TEXT CHECK (length(cjdm) <= 3),
    gzrq   TEXT CHECK (gzrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    lrrq   TEXT DEFAULT (datetime('now', 'localtime'))
           CHECK (lrrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    sl     REAL,
    dj     REAL,
    yxbz   INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1)),
    czr    TEXT CHECK (length(czr) <= 8),
    pc     TEXT CHECK (length(pc) <= 10),
    bls    REAL DEFAULT 0,
    sjgzxs REAL DEFAULT 0
);
CREATE INDEX jjgzl_zgxh ON jjgzl (zgxh, yxbz, gzrq);
CREATE INDEX jjgzl_cjdm ON jjgzl (cjdm, yxbz, gzrq);
CREATE INDEX jjgzl_czr ON jjgzl (czr, yxbz, lrrq);
CREATE INDEX jjgzl_plan ON jjgzl (jhdm, pmdm, gxdm);
CREATE INDEX jjgzl_pmdm ON jjgzl (pmdm, gxdm);
CREATE INDEX jjgzl_pc ON jjgzl (pc);
CREATE INDEX jjgzl_yxbz_gzrq ON jjgzl (yxbz, gzrq);
CREATE INDEX jjgzl_gzrq ON jjgzl (gzrq);

CREATE TABLE jsgzl (
    xh   INTEGER PRIMARY KEY AUTOINCREMENT,
    zgxh INTEGER REFERENCES zgqk (xh) ON DELETE CASCADE,
    cjdm TEXT CHECK (length(cjdm) <= 3),
    gzrq TEXT CHECK (gzrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    gzsj REAL,
    xsgz REAL,
    yxbz INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1)),
    lrrq TEXT DEFAULT (datetime('now', 'localtime'))
         CHECK (lrrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    bz   TEXT CHECK (length(bz) <= 50),
    czr  TEXT CHECK (length(czr) <= 8),
    pc   TEXT CHECK (length(pc) <= 10)
);
CREATE INDEX jsgzl_zgxh ON jsgzl (zgxh, yxbz, gzrq);
CREATE INDEX jsgzl_cjdm ON jsgzl (cjdm, yxbz, gzrq);
CREATE INDEX jsgzl_czr ON jsgzl (czr, yxbz, lrrq);
CREATE INDEX jsgzl_pc ON jsgzl (pc);

-- A deduction or overtime record needs a workshop: the batch entry relies on the
-- refusal to detect employees without one.
CREATE TABLE kkjb (
    xh   INTEGER PRIMARY KEY AUTOINCREMENT,
    zgxh INTEGER REFERENCES zgqk (xh) ON DELETE CASCADE,
    cjdm TEXT NOT NULL CHECK (cjdm <> '') CHECK (length(cjdm) <= 3),
    gzrq TEXT CHECK (gzrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    je   REAL,
    bz   TEXT,
    yxbz INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1)),
    lrrq TEXT DEFAULT (datetime('now', 'localtime'))
         CHECK (lrrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    czr  TEXT CHECK (length(czr) <= 8),
    pc   TEXT CHECK (length(pc) <= 10),
    lb   TEXT CHECK (length(lb) <= 3)
);
CREATE INDEX kkjb_zgxh ON kkjb (zgxh, yxbz, gzrq);
CREATE INDEX kkjb_cjdm ON kkjb (cjdm, yxbz, gzrq);
CREATE INDEX kkjb_czr ON kkjb (czr, yxbz, lrrq);
CREATE INDEX kkjb_pc ON kkjb (pc);

-- Attendance exceptions; pc is the wage month (yyyymm) of the sheet that counted the row.
CREATE TABLE cqb (
    zgbh TEXT CHECK (length(zgbh) <= 15),
    rq   TEXT CHECK (rq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    lx   TEXT CHECK (length(lx) <= 50),
    ts   INTEGER CHECK (ts BETWEEN -32768 AND 32767),
    pc   TEXT CHECK (length(pc) <= 20)
);
CREATE INDEX cqb_zgbh ON cqb (zgbh, lx, pc);
CREATE INDEX cqb_pc ON cqb (pc);

-- Archives: the columns of the record tables, without their keys.
CREATE TABLE old_jjgzl (
    xh     INTEGER PRIMARY KEY AUTOINCREMENT,
    zgxh   INTEGER,
    jhdm   TEXT CHECK (length(jhdm) <= 20),
    pmdm   TEXT CHECK (length(pmdm) <= 20),
    gxdm   TEXT CHECK (length(gxdm) <= 30),
    cjdm   TEXT CHECK (length(cjdm) <= 3),
    gzrq   TEXT CHECK (gzrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    lrrq   TEXT DEFAULT (datetime('now', 'localtime'))
           CHECK (lrrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    sl     REAL,
    dj     REAL,
    yxbz   INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1)),
    czr    TEXT CHECK (length(czr) <= 8),
    pc     TEXT CHECK (length(pc) <= 10),
    bls    REAL DEFAULT 0,
    sjgzxs REAL DEFAULT 0
);

CREATE TABLE old_jsgzl (
    xh   INTEGER PRIMARY KEY AUTOINCREMENT,
    zgxh INTEGER,
    cjdm TEXT CHECK (length(cjdm) <= 3),
    gzrq TEXT CHECK (gzrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    gzsj REAL,
    xsgz REAL,
    yxbz INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1)),
    lrrq TEXT DEFAULT (datetime('now', 'localtime'))
         CHECK (lrrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    bz   TEXT CHECK (length(bz) <= 50),
    czr  TEXT CHECK (length(czr) <= 8),
    pc   TEXT CHECK (length(pc) <= 10)
);

CREATE TABLE old_kkjb (
    xh   INTEGER PRIMARY KEY AUTOINCREMENT,
    zgxh INTEGER,
    cjdm TEXT CHECK (length(cjdm) <= 3),
    gzrq TEXT CHECK (gzrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    je   REAL,
    bz   TEXT,
    yxbz INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1)),
    lrrq TEXT DEFAULT (datetime('now', 'localtime'))
         CHECK (lrrq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    czr  TEXT CHECK (length(czr) <= 8),
    pc   TEXT CHECK (length(pc) <= 10),
    lb   TEXT CHECK (length(lb) <= 3)
);

-- Items handed out to employees; kept in every account set and emptied for a new one.
CREATE TABLE lywp (
    xh   INTEGER PRIMARY KEY AUTOINCREMENT,
    zgbh TEXT CHECK (length(zgbh) <= 15),
    rq   TEXT CHECK (rq GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
    wpmc TEXT CHECK (length(wpmc) <= 50),
    sl   REAL,
    je   REAL,
    bz   TEXT
);

-- ---------------------------------------------------------------------------
-- Wages
-- ---------------------------------------------------------------------------

-- Paid piece-class wages, one row per employee and payment batch.
CREATE TABLE sfgzb (
    bh   TEXT CHECK (length(bh) <= 15),
    xm   TEXT CHECK (length(xm) <= 8),
    cjdm TEXT CHECK (length(cjdm) <= 3),
    jjgz REAL,
    jsgz REAL,
    kkjb REAL,
    pc   TEXT CHECK (length(pc) <= 20),
    ny   TEXT CHECK (length(ny) <= 6)
);
CREATE INDEX sfgzb_pc ON sfgzb (pc);
CREATE INDEX sfgzb_ny ON sfgzb (ny, bh);
CREATE INDEX sfgzb_bh ON sfgzb (bh);

-- Fixed wage items; J00, J01, J02 are reserved for the monthly sheet's piece-class columns.
CREATE TABLE gzdmb (
    dm      TEXT NOT NULL PRIMARY KEY CHECK (dm <> '') CHECK (length(dm) <= 3),
    mc      TEXT CHECK (length(mc) <= 50),
    kk      INTEGER NOT NULL DEFAULT 0 CHECK (kk IN (0, 1)),
    autocal INTEGER NOT NULL DEFAULT 0 CHECK (autocal IN (0, 1)),
    jsffdm  TEXT CHECK (length(jsffdm) <= 50)
);

CREATE TABLE gdgz (
    zgbh          TEXT CHECK (length(zgbh) <= 15),
    gzxmdm        TEXT CHECK (length(gzxmdm) <= 3),
    je            REAL DEFAULT 0,
    auto          INTEGER NOT NULL DEFAULT 0 CHECK (auto IN (0, 1)),
    autoway       TEXT CHECK (length(autoway) <= 3),
    YearEndDouble INTEGER NOT NULL DEFAULT 0 CHECK (YearEndDouble IN (0, 1)),
    DoubleMonth   INTEGER DEFAULT 0 CHECK (DoubleMonth BETWEEN -32768 AND 32767),
    multi         INTEGER DEFAULT 0 CHECK (multi BETWEEN -32768 AND 32767),
    yxbz          INTEGER NOT NULL DEFAULT 1 CHECK (yxbz IN (0, 1))
);
CREATE INDEX gdgz_zgbh ON gdgz (zgbh, gzxmdm);
CREATE INDEX gdgz_gzxmdm ON gdgz (gzxmdm);

CREATE TABLE nygzdmb (
    dm TEXT CHECK (length(dm) <= 3),
    mc TEXT CHECK (length(mc) <= 50),
    ny TEXT CHECK (length(ny) <= 6)
);
CREATE INDEX nygzdmb_ny ON nygzdmb (ny);

-- The monthly wage sheet, one row per employee and item; je is signed.
CREATE TABLE ygzffb (
    zgbh   TEXT CHECK (length(zgbh) <= 15),
    xm     TEXT CHECK (length(xm) <= 8),
    gzxmdm TEXT CHECK (length(gzxmdm) <= 3),
    je     REAL,
    ny     TEXT CHECK (length(ny) <= 6)
);
CREATE INDEX ygzffb_ny ON ygzffb (ny, zgbh);

CREATE TABLE jsff (
    id  INTEGER PRIMARY KEY AUTOINCREMENT,
    mc  TEXT CHECK (length(mc) <= 50),
    ms1 TEXT CHECK (length(ms1) <= 255),
    cs1 INTEGER
);

-- Seniority wage parameters: row 1 months per step, row 2 amount per step.
CREATE TABLE glgzjsbf (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    csmc TEXT CHECK (length(csmc) <= 50),
    csz  INTEGER
);

-- Attendance wage parameters, found by the exact text of csmc.
CREATE TABLE kqgzjsbf (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    csmc TEXT CHECK (length(csmc) <= 50),
    csz  REAL
);
CREATE INDEX kqgzjsbf_csmc ON kqgzjsbf (csmc);

CREATE TABLE gzjsff (
    options        TEXT CHECK (length(options) <= 50),
    options_values INTEGER NOT NULL DEFAULT 0 CHECK (options_values IN (0, 1)),
    parameter1     REAL,
    memos          TEXT
);

-- ---------------------------------------------------------------------------
-- Views. Work records are the left side of every join, so a record whose employee,
-- workshop, product or process is missing still appears with empty names.
-- ---------------------------------------------------------------------------

CREATE VIEW v_zgqk AS
SELECT z.bh     AS 职工编号,
       z.xm     AS 姓名,
       z.xb     AS 性别,
       z.sr     AS 出生日期,
       z.sfzh   AS 身份证号,
       z.jtzz   AS 家庭住址,
       z.gddh   AS 电话,
       z.yddh   AS 手机,
       z.yb     AS 邮编,
       z.gzsj   AS 聘用时间,
       z.zt     AS 状态,
       z.bz     AS 备注,
       z.photo  AS 照片,
       z.cjdm   AS 车间代码,
       z.shbxhm AS 社会保险号码,
       z.gwgz   AS 岗位工种代码,
       z.xykh   AS 信用卡号,
       c.mc     AS 车间名称,
       g.name   AS 岗位工种,
       z.bank   AS 银行代码,
       b.name   AS 开户银行,
       z.mz     AS 民族代码,
       m.name   AS 民族,
       z.jg     AS 籍贯代码,
       j.name   AS 籍贯,
       z.xh     AS xh
FROM zgqk AS z
LEFT JOIN chejian AS c ON c.dm = z.cjdm
LEFT JOIN gwgz AS g ON g.id = z.gwgz
LEFT JOIN bank AS b ON b.id = z.bank
LEFT JOIN mz AS m ON m.id = z.mz
LEFT JOIN jg AS j ON j.id = z.jg;

-- Edits through v_zgqk write the employee's own columns; the name columns are looked
-- up and ignored on write. A new employee without a state starts as employed, as a
-- direct insert into zgqk would.
CREATE TRIGGER v_zgqk_insert INSTEAD OF INSERT ON v_zgqk
BEGIN
    INSERT INTO zgqk (xh, bh, xm, xb, sr, sfzh, jtzz, gddh, yddh, yb, gzsj, mz, zt, bz, photo,
                      cjdm, jg, shbxhm, gwgz, xykh, bank)
    VALUES (NEW.xh, NEW.职工编号, NEW.姓名, NEW.性别, NEW.出生日期, NEW.身份证号, NEW.家庭住址,
            NEW.电话, NEW.手机, NEW.邮编, NEW.聘用时间, NEW.民族代码, coalesce(NEW.状态, '在职'),
            NEW.备注, NEW.照片, NEW.车间代码, NEW.籍贯代码, NEW.社会保险号码, NEW.岗位工种代码,
            NEW.信用卡号, NEW.银行代码);
END;

CREATE TRIGGER v_zgqk_update INSTEAD OF UPDATE ON v_zgqk
BEGIN
    UPDATE zgqk
    SET bh = NEW.职工编号, xm = NEW.姓名, xb = NEW.性别, sr = NEW.出生日期, sfzh = NEW.身份证号,
        jtzz = NEW.家庭住址, gddh = NEW.电话, yddh = NEW.手机, yb = NEW.邮编, gzsj = NEW.聘用时间,
        mz = NEW.民族代码, zt = NEW.状态, bz = NEW.备注, photo = NEW.照片, cjdm = NEW.车间代码,
        jg = NEW.籍贯代码, shbxhm = NEW.社会保险号码, gwgz = NEW.岗位工种代码, xykh = NEW.信用卡号,
        bank = NEW.银行代码
    WHERE xh = OLD.xh;
END;

CREATE TRIGGER v_zgqk_delete INSTEAD OF DELETE ON v_zgqk
BEGIN
    DELETE FROM zgqk WHERE xh = OLD.xh;
END;

-- 金额 is never stored: always quantity × unit price. 目标工作量 is the product
-- process's target daily workload.
CREATE VIEW v_jjgzl AS
SELECT z.bh      AS 职工编号,
       z.xm      AS 姓名,
       r.cjdm    AS 车间代码,
       c.mc      AS 车间名称,
       r.jhdm    AS 生产计划代码,
       r.pmdm    AS 品名代码,
       p.mc      AS 产品名称,
       r.gxdm    AS 工序代码,
       g.gxmc    AS 工序名称,
       r.sl      AS 数量,
       r.bls     AS 其中不良数,
       g.mrbzgzl AS 目标工作量,
       r.dj      AS 单价,
       r.sl * r.dj AS 金额,
       r.yxbz    AS 有效标志,
       r.czr     AS 操作人,
       r.gzrq    AS 加工日期,
       r.lrrq    AS 录入日期,
       r.xh      AS 流水号,
       r.zgxh    AS zgxh
FROM jjgzl AS r
LEFT JOIN zgqk AS z ON z.xh = r.zgxh
LEFT JOIN chejian AS c ON c.dm = r.cjdm
LEFT JOIN pinming AS p ON p.dm = r.pmdm
LEFT JOIN pmgx AS g ON g.pmdm = r.pmdm AND g.gxdm = r.gxdm;

-- The records of v_jjgzl without the plan, with the product name also as 品名. It has
-- no column "name", so "v_jjgzl1.*, workproc.name" stays unambiguous.
CREATE VIEW v_jjgzl1 AS
SELECT 职工编号, 姓名, 车间代码, 车间名称, 品名代码,
       产品名称 AS 品名,
       产品名称, 工序代码, 工序名称, 数量, 其中不良数, 目标工作量, 单价, 金额,
       有效标志, 操作人, 加工日期, 录入日期, 流水号, zgxh
FROM v_jjgzl;

-- Piece-work records for the ticket export. 加工日期 is the work date as the integer
-- yyyymmdd, since the export compares it with eight-digit numbers; 工作日期 keeps the
-- date as text for printing.
CREATE VIEW v_jjgzl2 AS
SELECT z.bh      AS 职工编号,
       z.xm      AS 姓名,
       r.cjdm    AS 车间代码,
       c.mc      AS 车间名称,
       r.jhdm    AS 生产计划代码,
       r.pmdm    AS 品名代码,
       p.mc      AS 品名,
       p.jldw    AS 计量单位,
       r.gxdm    AS 工序代码,
       coalesce(g.gxmc, w.name) AS 工序名称,
       r.sl      AS 数量,
       r.dj      AS 单价,
       r.sl * r.dj AS 金额,
       r.yxbz    AS 有效标志,
       r.czr     AS 操作人,
       CAST(strftime('%Y%m%d', r.gzrq) AS INTEGER) AS 加工日期,
       date(r.gzrq) AS 工作日期,
       r.lrrq    AS 录入日期,
       r.xh      AS 流水号,
       r.zgxh    AS zgxh
FROM jjgzl AS r
LEFT JOIN zgqk AS z ON z.xh = r.zgxh
LEFT JOIN chejian AS c ON c.dm = r.cjdm
LEFT JOIN pinming AS p ON p.dm = r.pmdm
LEFT JOIN pmgx AS g ON g.pmdm = r.pmdm AND g.gxdm = r.gxdm
LEFT JOIN workproc AS w ON w.id = r.gxdm;

-- One row per piece-work record with its amount, for totals per employee.
CREATE VIEW v_jjgzhj AS
SELECT z.bh        AS 职工编号,
       z.xm        AS 姓名,
       r.sl * r.dj AS 工资合计,
       r.cjdm      AS 车间代码,
       r.gzrq      AS 加工日期,
       r.yxbz      AS 有效标志,
       r.xh        AS 流水号
FROM jjgzl AS r
LEFT JOIN zgqk AS z ON z.xh = r.zgxh;

-- Time-work records; the dates appear under their own names and under the captions.
CREATE VIEW v_jsgzl AS
SELECT r.xh   AS 流水号,
       z.bh   AS 职工编号,
       z.xm   AS 姓名,
       r.cjdm AS 车间代码,
       r.gzrq AS gzrq,
       r.gzsj AS 工作小时数,
       r.xsgz AS 小时工资,
       r.yxbz AS 有效标志,
       r.lrrq AS lrrq,
       r.bz   AS 备注,
       r.czr  AS 操作人,
       r.gzrq AS 加工日期,
       r.lrrq AS 录入日期
FROM jsgzl AS r
LEFT JOIN zgqk AS z ON z.xh = r.zgxh;

-- Edits through v_jsgzl write the record's own columns. A date may be edited under
-- either of its two names; the one that changed wins.
CREATE TRIGGER v_jsgzl_update INSTEAD OF UPDATE ON v_jsgzl
BEGIN
    UPDATE jsgzl
    SET cjdm = NEW.车间代码,
        gzrq = CASE WHEN NEW.加工日期 IS NOT OLD.加工日期 THEN NEW.加工日期 ELSE NEW.gzrq END,
        gzsj = NEW.工作小时数,
        xsgz = round(NEW.小时工资, 4),
        yxbz = NEW.有效标志,
        lrrq = CASE WHEN NEW.录入日期 IS NOT OLD.录入日期 THEN NEW.录入日期 ELSE NEW.lrrq END,
        bz = NEW.备注,
        czr = NEW.操作人
    WHERE xh = OLD.流水号;
END;

CREATE TRIGGER v_jsgzl_delete INSTEAD OF DELETE ON v_jsgzl
BEGIN
    DELETE FROM jsgzl WHERE xh = OLD.流水号;
END;

-- Deduction (negative) and overtime (positive) records.
CREATE VIEW v_kkjb AS
SELECT r.xh   AS 流水号,
       z.bh   AS 职工编号,
       z.xm   AS 姓名,
       r.cjdm AS 车间代码,
       r.gzrq AS gzrq,
       r.lrrq AS lrrq,
       r.je   AS 金额,
       r.yxbz AS 有效标志,
       r.bz   AS 备注,
       r.czr  AS 操作人,
       r.gzrq AS 工作日期,
       r.lrrq AS 录入日期
FROM kkjb AS r
LEFT JOIN zgqk AS z ON z.xh = r.zgxh;

CREATE TRIGGER v_kkjb_update INSTEAD OF UPDATE ON v_kkjb
BEGIN
    UPDATE kkjb
    SET cjdm = NEW.车间代码,
        gzrq = CASE WHEN NEW.工作日期 IS NOT OLD.工作日期 THEN NEW.工作日期 ELSE NEW.gzrq END,
        je = round(NEW.金额, 4),
        yxbz = NEW.有效标志,
        lrrq = CASE WHEN NEW.录入日期 IS NOT OLD.录入日期 THEN NEW.录入日期 ELSE NEW.lrrq END,
        bz = NEW.备注,
        czr = NEW.操作人
    WHERE xh = OLD.流水号;
END;

CREATE TRIGGER v_kkjb_delete INSTEAD OF DELETE ON v_kkjb
BEGIN
    DELETE FROM kkjb WHERE xh = OLD.流水号;
END;

-- Piece-work records with the product name, for statistics by product and process.
CREATE VIEW v_pmgzl AS
SELECT r.pmdm      AS 品名代码,
       p.mc        AS mc,
       r.gxdm      AS 工序代码,
       r.sl        AS 数量,
       r.sl * r.dj AS 金额,
       r.gzrq      AS 加工日期,
       r.yxbz      AS 有效标志
FROM jjgzl AS r
LEFT JOIN pinming AS p ON p.dm = r.pmdm;

-- The price list: every product process with its product.
CREATE VIEW v_pmgx AS
SELECT g.pmdm AS 品名代码,
       p.mc   AS 品名,
       p.jldw AS 计量单位,
       g.gxdm AS 工序代码,
       g.gxmc AS 工序名称,
       g.dj   AS 标准工价
FROM pmgx AS g
LEFT JOIN pinming AS p ON p.dm = g.pmdm
ORDER BY g.pmdm, g.gxdm;

CREATE VIEW v_plan AS
SELECT p.id       AS id,
       p.rq       AS 日期,
       c.mc       AS 部门,
       p.bz       AS 备注,
       p.finished AS 完成
FROM plan AS p
LEFT JOIN chejian AS c ON c.dm = p.dep_id;

-- Completion of each process of a plan line: every record counts, paid or not.
-- 完成百分比 is a percentage (100 = the planned quantity), empty when nothing is planned.
-- The records are summed before the join, so a repeated plan line cannot double them.
CREATE VIEW v_jjgz1_tj2 AS
SELECT t.jhdm    AS jhdm,
       t.pmdm    AS pmdm,
       t.gxdm    AS gxdm,
       t.完成数量 AS 完成数量,
       w.amount  AS 计划数量,
       CASE WHEN w.amount <> 0 THEN round(t.完成数量 * 100.0 / w.amount, 2) END AS 完成百分比
FROM (SELECT jhdm, pmdm, gxdm, sum(sl) AS 完成数量
      FROM jjgzl
      GROUP BY jhdm, pmdm, gxdm) AS t
JOIN workplan AS w ON w.ID = t.jhdm AND w.pmdm = t.pmdm;

-- Paid wages with Chinese names; 领取人 is an empty column for the recipient's signature.
CREATE VIEW v_sfgzb AS
SELECT bh   AS 编号,
       xm   AS 姓名,
       cjdm AS 车间代码,
       jjgz AS 计件工资,
       jsgz AS 计时工资,
       kkjb AS 扣款加班,
       round(coalesce(jjgz, 0) + coalesce(jsgz, 0) + coalesce(kkjb, 0), 4) AS 合计,
       ''   AS 领取人,
       pc   AS 批次
FROM sfgzb;

CREATE VIEW view_czy AS
SELECT o.xm AS xm,
       d.mc AS mc,
       o.bm AS bm
FROM czy AS o
LEFT JOIN bumen AS d ON d.bm = o.bumen;
